#include "expr/Encode.h"

#include "expr/Postfix.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDigitOrPoint(char c) { return IsDigit(c) || c == '.'; }

bool IsNameLetter(char c) {
  switch (c) {
  case 'A': case 'B': case 'C': case 'E': case 'F': case 'I': case 'K': case 'L': case 'N':
  case 'O': case 'P': case 'Q': case 'R': case 'S': case 'T': case 'X': case 'Y': case 'Z':
    return true;
  default:
    return false;
  }
}

bool InAlphabet(char c) {
  return IsDigitOrPoint(c) || IsNameLetter(c) || c == '(' || c == ')' || Kind::IsBinaryOperator(c);
}

bool IsFunctionName(std::string_view run) {
  return run == "ABS" || run == "SIN" || run == "SQR" || run == "SQRT" || run == "COS" ||
         run == "ARCTAN" || run == "ARCSIN" || run == "ARCCOS" || run == "EXP" || run == "LN" ||
         run == "TAN" || run == "FA";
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
      std::size_t end = pos;
      while (end < text.size() && IsNameLetter(text[end])) ++end;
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
// or a function name, so a short look ahead tells the names apart.
void Encode(const std::string& text, std::string& encoded) {
  encoded.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    const bool signPosition = pos == 0 || text[pos - 1] == '(';
    switch (c) {
    case '-':
      encoded += signPosition ? Kind::UnaryMinus : '-';
      pos += 1;
      break;
    case '+':
      if (!signPosition) encoded += '+';
      pos += 1;
      break;
    case 'A':
      switch (At(text, pos + 3)) {
      case 'C': encoded += Kind::ArcCos; pos += 6; break;
      case 'S': encoded += Kind::ArcSin; pos += 6; break;
      case 'T': encoded += Kind::ArcTan; pos += 6; break;
      default: encoded += Kind::Abs; pos += 3; break;
      }
      break;
    case 'C': encoded += Kind::Cos; pos += 3; break;
    case 'E': encoded += Kind::Exp; pos += 3; break;
    case 'F': encoded += Kind::Factorial; pos += 2; break;
    case 'L': encoded += Kind::Ln; pos += 2; break;
    case 'P': encoded += Kind::Pi; pos += 2; break;
    case 'S':
      if (At(text, pos + 1) == 'I') {
        encoded += Kind::Sin;
        pos += 3;
      } else if (At(text, pos + 1) == 'Q') {
        const bool isSqrt = At(text, pos + 3) == 'T';
        encoded += isSqrt ? Kind::Sqrt : Kind::Sqr;
        pos += isSqrt ? 4 : 3;
      } else {
        encoded += 'S';
        pos += 1;
      }
      break;
    case 'T':
      if (At(text, pos + 1) == 'A') {
        encoded += Kind::Tan;
        pos += 3;
      } else {
        encoded += 'T';
        pos += 1;
      }
      break;
    default:
      encoded += c;
      pos += 1;
      break;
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
