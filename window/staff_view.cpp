#include "window/fmus.h"
#include "window/toolkit/image.h"
#include "window/toolkit/waits.h"

namespace sonvirel {

void TFMus::ComputeStaffPositions() {
  sonvirel::ComputeStaffPositions(BassStaffPos, TrebleStaffPos, StepX, StepY);
}

void TFMus::DrawStaffGlyph(NoteNumber note, const TImage& glyph) {
  if (note >= BassLowest && note < BassLowest + StaffNoteCount) {
    const TPoint& at = BassStaffPos[note - BassLowest];
    i1->Draw(at.x, at.y, glyph.picture());
  }
  if (note >= TrebleLowest && note < TrebleLowest + StaffNoteCount) {
    const TPoint& at = TrebleStaffPos[note - TrebleLowest];
    i1->Draw(at.x, at.y, glyph.picture());
  }
}

void TFMus::i1MouseDown(int x, int y) {
  const std::optional<NoteNumber> note = StaffHitTest(BassStaffPos, TrebleStaffPos, x, y);
  if (!note)
    return;
  // No instrument is sent here: the note sounds with the program last sent.
  NoteOn(*note, 127);
  Sleep(800);
  NoteOff(*note, 127);
}

void TFMus::i1MouseMove(int x, int y) {
  if (StaffHitTest(BassStaffPos, TrebleStaffPos, x, y))
    i1->setCursor(Qt::PointingHandCursor);
  else
    i1->setCursor(Qt::ArrowCursor);
}

} // namespace sonvirel
