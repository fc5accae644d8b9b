#pragma once
// The pixel routines that find the game on the screen and read its tiles: cutting rectangles out
// of the screen or the area capture, counting pixels of a colour, searching a template picture
// strictly or with an allowance of bad pixels, reducing a picture to two colours and finding the
// first or last row that holds a colour.
//
// A pixel matches a colour within tolerance t when each of red, green and blue differs by at most
// t; a difference of exactly t still matches.

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/desktop.h"
#include "platform/image.h"
#include "recognition/page_scale.h"
#include "recognition/template_library.h"

namespace tw {

inline bool ColourMatches(Colour pixel, Colour colour, int tolerance) {
  return std::abs(int{RedOf(pixel)} - int{RedOf(colour)}) <= tolerance &&
         std::abs(int{GreenOf(pixel)} - int{GreenOf(colour)}) <= tolerance &&
         std::abs(int{BlueOf(pixel)} - int{BlueOf(colour)}) <= tolerance;
}

// How many pixels of the whole picture match `colour` within `tolerance`.
int CountColour(const Image& picture, Colour colour, int tolerance);

// The bad-pixel allowance of a tolerant search: percent / 100 x (w x h) in single precision,
// truncated toward zero (10 % of 19 x 19 is 36, not 37).
int TemplateAllowance(int width, int height, int percent);

// Looks for `pattern` in `picture`. Candidates are tried in reading order (top row first, left
// to right); a candidate is dropped as soon as its bad pixels (a channel off by more than
// `tolerance`) exceed `allowance`, and the first one kept is the hit: the top-left corner of
// the place where the pattern lies. A pattern larger than the picture is never found.
std::optional<Point> SearchTemplate(const Image& picture, const Image& pattern, int tolerance, int allowance);

// Every pixel of `picture` that matches `foreground` within `tolerance` becomes exactly
// `foreground`, every other pixel exactly `background`. Returns whether any pixel became
// foreground.
bool ReduceToTwoColours(const Image& picture, Colour foreground, Colour background, int tolerance, Image& out);

// Scans the rows of `area` (top down, or bottom up with `fromBottom`) and in each its columns
// from the left, for a pixel matching `colour`. The area is cut to the picture. When its left or
// top lies at or past the picture's right or bottom edge the result is false and `out` is
// untouched; otherwise `out` is the first match, or (-1, -1) when there is none.
bool FindColourRow(const Image& picture, Colour colour, int tolerance, const Rect& area, bool fromBottom, Point& out);

// The routines that name a source window. A read from the desktop window comes from the live
// screen; a read from any other window is cut out of the area capture, so every test made
// after one capture sees the same picture.
//
// The program keeps one matcher for its whole run: its area capture is the process's search
// state, and searches never overlap (main thread only). Every search names its own channel
// tolerance.
class ImageMatcher {
 public:
  ImageMatcher(Desktop& desktop, const TemplateLibrary& templates);

  // The picture of the game window's screen rectangle in page pixels, origin at the window's
  // top-left corner: the window's own picture at scale 1, else that picture shrunk by the scale
  // (when first asked for: a search reads only the few regions it needs).
  const Image& AreaCapture() const;
  // The window's picture as captured, in window pixels.
  const Image& WindowCapture() const { return scale_.IsOne() ? areaCapture_ : windowCapture_; }
  const PageScale& Scale() const { return scale_; }
  void SetAreaCapture(Image capture, PageScale scale = {});
  // The same window picture read at another scale (or grid offset).
  void SetScale(PageScale scale);
  // At a scale other than 1, works `area` out once for the reads inside it that follow (a
  // search's templates and colour checks), until the next capture or scale.
  void ShrinkAhead(const Rect& area) const;

  Image GrabRegion(WindowId source, const Rect& area) const;
  int CountColourPixels(WindowId source, Colour colour, const Rect& area, int tolerance) const;

  // The centre (Rect::Centre) of the first place in `area` where the template lies, each channel
  // within `tolerance`, in the source window's pixels. A template id with no picture is never
  // found.
  std::optional<Point> FindTemplate(WindowId source, TemplateId templateId, const Rect& area, int tolerance) const;
  // The same, allowing allowancePercent of the template's pixels to be bad (TemplateAllowance).
  std::optional<Point> FindTemplateLoose(WindowId source, TemplateId templateId, const Rect& area, int tolerance,
                                         int allowancePercent) const;
  // How far the place whose centre is `centre` lies from the template: the sum over its pixels
  // of the differences of red, green and blue. None for a template id with no picture.
  std::optional<int64_t> TemplateDifference(WindowId source, TemplateId templateId, Point centre) const;

 private:
  std::optional<Point> Find(WindowId source, TemplateId templateId, const Rect& area, int tolerance,
                            int allowancePercent) const;

  Desktop& desktop_;
  const TemplateLibrary& templates_;
  PageScale scale_;
  // At scale 1 the window's picture; otherwise its shrunk picture once made.
  mutable Image areaCapture_;
  mutable bool shrunk_ = false;
  mutable Rect aheadArea_;
  mutable Image ahead_;
  Image windowCapture_;
};

}  // namespace tw
