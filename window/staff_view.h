#pragma once

#include "notation/note_number.h"
#include "notation/staff_geometry.h"
#include "window/toolkit/picture_view.h"

#include <functional>

namespace sonvirel {

// The grand staff with the chromatic scale. A click on a note head raises
// onNoteClicked; a sounding note's heads are drawn with the sounding glyph and redrawn
// with the resting one afterwards.
class StaffView : public PictureView {
  Q_OBJECT
public:
  explicit StaffView(QWidget* parent);
  // The glyphs of a resting and a sounding head, with their drawings at finer ratios;
  // without them no head is drawn.
  void setHeadGlyphs(const PictureView* resting, const PictureView* sounding);

  // On the window's first activation, or before the first head is shown if that comes
  // sooner: from then on the picture is held in true colour and the head positions are
  // known.
  void prepare();
  void showHead(NoteNumber note, bool sounding);
  const StaffPositions& positions() const { return positions_; }

  std::function<void(NoteNumber note)> onNoteClicked;

private:
  void pressed(int x, int y);
  void moved(int x, int y);

  const PictureView* restingHead_ = nullptr;
  const PictureView* soundingHead_ = nullptr;
  StaffPositions positions_;
  bool prepared_ = false;
};

} // namespace sonvirel
