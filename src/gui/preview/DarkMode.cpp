// The dark view's script. It reads every element's colours before it changes any, so that
// each colour is turned from what the page itself gives it, never twice.
#include "preview/DarkMode.h"

namespace brevora {

// Builds the script that the preview runs on the loaded page when the dark view is on. Because
// every computed colour is read before any is written, a parent's new background never feeds into
// a child's reading. Only colours the engine reports as rgb() or rgba() are parsed; any other form
// gives null and stays as it is.
QString DarkModeScript() {
  // Media rules are rewritten so that dark-scheme blocks always match and light-scheme blocks
  // never do; a style sheet whose cssRules cannot be read throws and is skipped. The lightness L
  // of a colour becomes 8 + (100 − L) × 0.84: white (L 100) becomes 8 and black (L 0) becomes 92,
  // while the a and b channels are kept. A background is turned only when it is not fully
  // transparent and its L is above 50. Text is turned only when its L is 50 or less. New values go
  // in as inline !important styles. When the body, or the root if there is no body, has no
  // readable background or an alpha of 0, the root gets rgb(30, 30, 30).
  return QStringLiteral(R"JS(
(function () {
  // Rules for dark screens apply, rules for light ones do not.
  var always = '(min-width: 0px)', never = '(max-width: 0px)';
  function turnMedia(rules) {
    for (var i = 0; i < rules.length; ++i) {
      var rule = rules[i];
      if (rule.media) {
        var text = rule.media.mediaText;
        var turned = text.replace(/\(\s*prefers-color-scheme\s*:\s*dark\s*\)/gi, always)
                         .replace(/\(\s*prefers-color-scheme\s*:\s*light\s*\)/gi, never);
        if (turned !== text) rule.media.mediaText = turned;
      }
      if (rule.cssRules) turnMedia(rule.cssRules);
    }
  }
  for (var s = 0; s < document.styleSheets.length; ++s) {
    var rules = null;
    try { rules = document.styleSheets[s].cssRules; } catch (e) { rules = null; }
    if (rules) turnMedia(rules);
  }

  // Colours in CIE Lab: the lightness is turned round, the hue and strength are kept.
  function parse(text) {
    var m = /rgba?\(([^)]*)\)/.exec(text || '');
    if (!m) return null;
    var p = m[1].split(/[\s,\/]+/).filter(function (x) { return x !== ''; }).map(parseFloat);
    return { r: p[0], g: p[1], b: p[2], a: p.length > 3 ? p[3] : 1 };
  }
  function linear(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4); }
  function gamma(c) { c = c <= 0.0031308 ? 12.92 * c : 1.055 * Math.pow(c, 1 / 2.4) - 0.055; return Math.round(Math.min(1, Math.max(0, c)) * 255); }
  function f(t) { return t > 216 / 24389 ? Math.cbrt(t) : (24389 / 27 * t + 16) / 116; }
  function finv(t) { return t * t * t > 216 / 24389 ? t * t * t : (116 * t - 16) / (24389 / 27); }
  var white = [0.95047, 1, 1.08883];
  function toLab(c) {
    var r = linear(c.r), g = linear(c.g), b = linear(c.b);
    var x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / white[0];
    var y = (0.2126 * r + 0.7152 * g + 0.0722 * b) / white[1];
    var z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / white[2];
    return { l: 116 * f(y) - 16, a: 500 * (f(x) - f(y)), b: 200 * (f(y) - f(z)) };
  }
  function fromLab(lab, alpha) {
    var fy = (lab.l + 16) / 116, fx = fy + lab.a / 500, fz = fy - lab.b / 200;
    var x = finv(fx) * white[0], y = finv(fy) * white[1], z = finv(fz) * white[2];
    var r = 3.2406 * x - 1.5372 * y - 0.4986 * z;
    var g = -0.9689 * x + 1.8758 * y + 0.0415 * z;
    var b = 0.0557 * x - 0.2040 * y + 1.0570 * z;
    return 'rgba(' + gamma(r) + ', ' + gamma(g) + ', ' + gamma(b) + ', ' + alpha + ')';
  }
  // White becomes a near-black grey, black a light grey, as in the mail programs.
  function turned(c) { var lab = toLab(c); lab.l = 8 + (100 - lab.l) * 0.84; return fromLab(lab, c.a); }
  function light(c) { return toLab(c).l > 50; }

  var elements = document.querySelectorAll('*');
  var plans = [];
  for (var i = 0; i < elements.length; ++i) {
    var style = getComputedStyle(elements[i]);
    var background = parse(style.backgroundColor), text = parse(style.color);
    plans.push([elements[i],
                background && background.a > 0 && light(background) ? turned(background) : null,
                text && !light(text) ? turned(text) : null]);
  }
  var changed = 0;
  for (var k = 0; k < plans.length; ++k) {
    if (plans[k][1]) plans[k][0].style.setProperty('background-color', plans[k][1], 'important');
    if (plans[k][2]) plans[k][0].style.setProperty('color', plans[k][2], 'important');
    if (plans[k][1] || plans[k][2]) ++changed;
  }
  // A page without a background of its own lies on the program's dark surface.
  var root = document.documentElement;
  var canvas = parse(getComputedStyle(document.body || root).backgroundColor);
  if (!canvas || canvas.a === 0) root.style.setProperty('background-color', 'rgb(30, 30, 30)', 'important');
  return changed;
})()
)JS");
}

}  // namespace brevora
