#pragma once
// Text in a PDF drawn with the standard Helvetica font in WinAnsiEncoding,
// which every PDF reader has without embedding anything and which holds the
// accents of French.

#include <string>
#include <string_view>

namespace frangeur {

// UTF-8 to WinAnsiEncoding bytes; a character the encoding lacks becomes "?".
std::string winAnsiOf(std::string_view utf8);

// The advance width of WinAnsi text in Helvetica at a size, in the size's
// unit (points for a size in points).
double helveticaWidth(std::string_view winAnsi, double size);

// A PDF literal string of WinAnsi bytes, brackets included, with the
// characters that need it escaped.
std::string pdfLiteral(std::string_view winAnsi);

} // namespace frangeur
