#pragma once

#include <stdexcept>
#include <string>

#include "graphics/Draw3D.h"
#include "render/RunParameters.h"

// The texts of the panel's input fields, as typed.
struct TPanelTexts {
  std::string X1 = "-7";
  std::string X2 = "7";
  std::string Y1 = "-6.5";
  std::string Y2 = "7.5";
  std::string R1 = "0";
  std::string R2 = "6.28";
  std::string S1 = "3.14";
  std::string S2 = "6.28";
  std::string SegmR = "40";
  std::string SegmS = "20";
  std::string RovX = "sin(r)*(4+2*cos(s))";
  std::string RovY = "cos(r)*(4+2*cos(s))";
  std::string RovZ = "2*sin(s)";
  std::string Alfa = "30";
  std::string Beta = "25";
  std::string D = "15";
};

// A number field whose text is not a number. what() names the field as the
// panel labels it and quotes the text.
class TInputError : public std::runtime_error {
public:
  TInputError(std::string field, std::string text);
  const std::string& Field() const noexcept { return FieldLabel; }
  const std::string& Text() const noexcept { return RefusedText; }

private:
  std::string FieldLabel;
  std::string RefusedText;
};

// What the panel calls each number field in messages.
namespace FieldName {
inline constexpr const char* X1 = "Scale x (left)";
inline constexpr const char* X2 = "Scale x (right)";
inline constexpr const char* Y1 = "Scale y (bottom)";
inline constexpr const char* Y2 = "Scale y (top)";
inline constexpr const char* R1 = "r from";
inline constexpr const char* R2 = "r to";
inline constexpr const char* S1 = "s from";
inline constexpr const char* S2 = "s to";
inline constexpr const char* SegmR = "Segm. r";
inline constexpr const char* SegmS = "Segm. s";
inline constexpr const char* Alfa = "Horizont. angle";
inline constexpr const char* Beta = "Vertical angle";
inline constexpr const char* D = "Center Dist";
}  // namespace FieldName

// Converts one number field, naming it in the error if the text is no number.
double FieldToReal(const char* field, const std::string& text);

// Derives the top edge of the world window from the other three and the
// view window's client size, so that a unit measures as many pixels across
// as down. Writes X1, X2, Y1 and Y2 into the view and returns the text for
// the top-edge field: two decimals, halves away from zero. On an error
// (TInputError, or a floating-point fault) the fields read so far keep their
// new values and nothing is returned.
std::string SetY2(const TPanelTexts& texts, int clientWidth, int clientHeight, TDraw3D& view);

// Copies every input into the view state and the run parameters, field by
// field in a fixed order. A field that fails (TInputError, or a floating-point
// fault for a value out of range) stops the copy there: the fields before it
// hold their new values, the later ones their previous values.
void ReadParameters(const TPanelTexts& texts, TDraw3D& view, TRunParameters& parameters);
