// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Encode.h"

#include "expr/Operations.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDigitOrPoint(char c) { return IsDigit(c) || c == '.'; }

bool IsNameLetter(char c) { return NameLetters[Kind::Code(c)]; }

bool InAlphabet(char c) {
  return IsDigitOrPoint(c) || IsNameLetter(c) || c == '(' || c == ')' || Kind::IsBinaryOperator(c);
}

bool IsFunctionName(std::string_view run) { return FunctionKind(run) != Kind::End; }

// The end of the run of name letters that starts at `pos`.
std::size_t EndOfName(const std::string& text, std::size_t pos) {
  while (pos < text.size() && IsNameLetter(text[pos])) ++pos;
  return pos;
}

// The character at `pos`, or 0 where the text has none (before the first or
// after the last character); 0 is no character of any class.
char At(const std::string& text, std::size_t pos) { return pos < text.size() ? text[pos] : '\0'; }
char Before(const std::string& text, std::size_t pos) { return pos > 0 ? text[pos - 1] : '\0'; }

// Steps 1 and 2: upper case, commas to points, every character in the alphabet.
bool Normalise(std::string_view text, std::string& upper) {
  upper.assign(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == ',') c = '.';
    if (!InAlphabet(c)) return false;
  }
  return true;
}

// Steps 3 and 4: operators, points, runs of letters, parenthesis counts.
bool CheckSyntax(const std::string& text) {
  std::size_t opened = 0;
  std::size_t closed = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '(') {
      ++opened;
    } else if (c == ')') {
      ++closed;
    } else if (Kind::IsBinaryOperator(c)) {
      const char next = At(text, pos + 1);
      if (next == ')' || Kind::IsBinaryOperator(next)) return false;
    } else if (c == '.') {
      if (!IsDigitOrPoint(Before(text, pos)) || !IsDigitOrPoint(At(text, pos + 1))) return false;
    } else if (IsNameLetter(c)) {
      const std::size_t end = EndOfName(text, pos);
      const std::string_view run(text.data() + pos, end - pos);
      const bool valid = run.size() == 1 ? Kind::IsVariable(c)
                                         : run == "PI" || (IsFunctionName(run) && At(text, end) == '(');
      if (!valid) return false;
      pos = end;
      continue;
    }
    ++pos;
  }
  return opened == closed;
}

// Step 5. Step 3 has made sure that every run of letters is a variable, "PI"
// or a function name, so each run is one item.
void Encode(const std::string& text, std::string& encoded) {
  encoded.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    const bool signPosition = pos == 0 || text[pos - 1] == '(';
    if (c == '-') {
      encoded += signPosition ? Kind::UnaryMinus : '-';
      ++pos;
    } else if (c == '+') {
      if (!signPosition) encoded += '+';
      ++pos;
    } else if (IsNameLetter(c)) {
      const std::size_t end = EndOfName(text, pos);
      const std::string_view run(text.data() + pos, end - pos);
      encoded += run.size() == 1 ? c : run == "PI" ? Kind::Pi : FunctionKind(run);
      pos = end;
    } else {
      encoded += c;
      ++pos;
    }
  }
}

}  // namespace

TMessage EncodeExpression(std::string_view text, std::string& encoded) {
  // An empty formula describes no surface; it is refused like any other
  // formula that yields no value.
  if (text.empty()) return TMessage::BadExpression;
  std::string upper;
  if (!Normalise(text, upper) || !CheckSyntax(upper)) return TMessage::BadExpression;
  Encode(upper, encoded);
  return TMessage::None;
}
