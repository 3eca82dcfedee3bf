// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cctype>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

// A strict reader of the XML that SVG files are made of, enough to check a
// file whole: the declaration, elements with quoted attributes, nesting that
// closes in order, one root, character data and entity references between
// them. Anything else fails the read with the place and the reason.
struct TXmlElement {
  std::string Name;
  std::map<std::string, std::string> Attributes;
};

struct TXmlDocument {
  std::vector<TXmlElement> Elements;  // every element, in document order
  std::string Problem;                // empty when the document is well formed
};

// Reads in one pass over the bytes: a stack of open element names checks that tags close in order,
// and roots are counted only when a tag opens at depth zero. A comment, doctype or CDATA section
// starts with '!', which reads as an empty name and so fails as a tag without a name.
inline TXmlDocument ReadXml(const std::string& text) {
  TXmlDocument document;
  std::vector<std::string> open;
  int roots = 0;
  std::size_t at = 0;
  // Fail returns a copy of the document, so Elements keeps every element read before the problem,
  // and Problem ends with the offset reached, as in "a second root at byte 40".
  const auto fail = [&](const std::string& why) {
    document.Problem = why + " at byte " + std::to_string(at);
    return document;
  };
  const auto isNameChar = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '-' || c == '_' || c == '.';
  };
  const auto skipBlanks = [&] {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  };
  const auto readName = [&] {
    const std::size_t start = at;
    while (at < text.size() && isNameChar(text[at])) ++at;
    return text.substr(start, at - start);
  };
  // A declaration is recognised only at byte 0 and only as "<?xml " with the blank; everything up
  // to the first "?>" is skipped unchecked.
  if (text.rfind("<?xml ", 0) == 0) {
    at = text.find("?>");
    if (at == std::string::npos) return fail("an unclosed declaration");
    at += 2;
  }
  while (at < text.size()) {
    if (text[at] != '<') {
      // Blanks may stand before and after the root; any other byte there fails.
      if (open.empty() && !std::isspace(static_cast<unsigned char>(text[at]))) return fail("text outside the root");
      if (text[at] == '&') {
        const std::size_t end = text.find(';', at);
        // Only the distance to the next ';' is checked, at most 8 bytes on from the '&': "&amp;"
        // has its ';' 4 bytes on and passes. The entity name itself is not read, and the loop then
        // goes on byte by byte through it.
        if (end == std::string::npos || end - at > 8) return fail("a bad entity reference");
      }
      ++at;
      continue;
    }
    ++at;
    if (at < text.size() && text[at] == '/') {
      ++at;
      const std::string name = readName();
      skipBlanks();
      // The name must match the innermost open element exactly, and only blanks may stand between
      // the name and '>'.
      if (open.empty() || open.back() != name || at >= text.size() || text[at] != '>')
        return fail("a closing tag that closes nothing open: " + name);
      open.pop_back();
      ++at;
      continue;
    }
    TXmlElement element;
    element.Name = readName();
    if (element.Name.empty()) return fail("a tag without a name");
    // The pre-increment counts only top-level elements, so a second one fails at once.
    if (open.empty() && ++roots > 1) return fail("a second root");
    for (;;) {
      skipBlanks();
      if (at >= text.size()) return fail("an unclosed tag");
      // Both "/>" and '>' end the attribute list; which of them it was decides nesting below.
      if (text[at] == '>' || text.compare(at, 2, "/>") == 0) break;
      const std::string attribute = readName();
      if (attribute.empty() || at >= text.size() || text[at] != '=') return fail("a bad attribute");
      ++at;
      // A value runs to the next byte equal to its opening quote, with no escapes, so the other
      // kind of quote may appear inside it.
      if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return fail("an unquoted attribute");
      const char quote = text[at++];
      const std::size_t end = text.find(quote, at);
      if (end == std::string::npos) return fail("an unclosed attribute");
      const std::string value = text.substr(at, end - at);
      if (value.find('<') != std::string::npos) return fail("a '<' in an attribute");
      // Emplace keeps the first value and reports false for a name already present.
      if (!element.Attributes.emplace(attribute, value).second) return fail("an attribute given twice");
      at = end + 1;
    }
    // Only an element closed with '>' goes on the stack and awaits its closing tag; "/>" is
    // skipped whole and leaves nothing open.
    if (text[at] == '>') {
      open.push_back(element.Name);
      ++at;
    } else {
      at += 2;
    }
    // Elements are pushed once their start tag is read, so the vector follows the order of start
    // tags and the root is first.
    document.Elements.push_back(std::move(element));
  }
  if (!open.empty()) return fail("an element left open: " + open.back());
  // This also catches text that is empty, blank or only a declaration.
  if (roots != 1) return fail("no root");
  return document;
}
