#include "window/staff_view.h"

namespace sonvirel {

StaffView::StaffView(QWidget* parent)
    : PictureView(parent, "i1", {0, 0, 940, 280}, readPng(QStringLiteral(":/pictures/staff.png"))) {
  addFinePictures(QStringLiteral(":/pictures/staff"));
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  // The picture fills the view: a changed note head repaints no panel beneath it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  onMouseDown = [this](Qt::MouseButton, int x, int y) { pressed(x, y); };
  onMouseMove = [this](int x, int y) { moved(x, y); };
}

void StaffView::setHeadGlyphs(const PictureView* resting, const PictureView* sounding) {
  restingHead_ = resting;
  soundingHead_ = sounding;
}

void StaffView::prepare() {
  setTrueColour();
  positions_ = computeStaffPositions();
  prepared_ = true;
}

void StaffView::showHead(NoteNumber note, bool sounding) {
  const PictureView* glyph = sounding ? soundingHead_ : restingHead_;
  if (!glyph)
    return;
  // A MIDI keyboard may play before the window was ever active.
  if (!prepared_)
    prepare();
  if (note >= BassLowest && note < BassLowest + StaffNoteCount) {
    const StaffPoint& at = positions_.bass[note - BassLowest];
    draw(at.x, at.y, *glyph);
  }
  if (note >= TrebleLowest && note < TrebleLowest + StaffNoteCount) {
    const StaffPoint& at = positions_.treble[note - TrebleLowest];
    draw(at.x, at.y, *glyph);
  }
}

void StaffView::pressed(int x, int y) {
  if (const std::optional<NoteNumber> note = staffHitTest(positions_, x, y); note && onNoteClicked)
    onNoteClicked(*note);
}

void StaffView::moved(int x, int y) {
  setCursor(staffHitTest(positions_, x, y) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace sonvirel
