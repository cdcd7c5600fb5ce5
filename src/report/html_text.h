#pragma once

// Text on its way into the report's HTML: escaped where it is shown as text,
// cleaned of active content, and checked to be a whole document.

#include <QString>

namespace HtmlText {

// The longest document the report prints (100 MiB of characters).
constexpr int kMaxDocumentLength = 100 * 1024 * 1024;

// text with & < > " ' as entities, safe inside elements and quoted attributes.
QString escape(const QString& text);

// html without script, frame, form and other unsafe tags (their text stays)
// and without the names of event attributes.
QString sanitize(const QString& html);

// html with every number whose digits are grouped by narrow no-break spaces
// (U+202F) in a span that keeps them: Qt's HTML reader would otherwise turn
// them into plain spaces, and a line could break inside a number.
QString keepDigitGroups(const QString& html);

// True for a non-empty document within kMaxDocumentLength that opens with
// "<!DOCTYPE" or "<html" and closes with "</html>"; every refusal is logged.
bool isDocument(const QString& html);

} // namespace HtmlText
