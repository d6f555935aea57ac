// How mail programs in dark mode show a newsletter, for the preview's dark view: the page's
// rules for dark screens (prefers-color-scheme: dark) apply, and the colours are turned as the
// programs that darken mails turn them. Light backgrounds become dark and dark text light,
// each keeping its hue; colours that already suit a dark screen stay, and pictures are left
// as they are, so a dark logo on a transparent background disappears as it will for readers.
#pragma once

#include <QString>

namespace brevora {

// A script for HtmlView::inspect that darkens the shown page in place; it gives the number of
// elements whose colours it turned.
QString DarkModeScript();

}  // namespace brevora
