#pragma once

class TMainForm;

// The bills subsystem's table of windows: which main-window action opens
// which window of the bills and contractors.
namespace TOknaDokumentow {
void Podlacz(TMainForm &AOkno);
}
