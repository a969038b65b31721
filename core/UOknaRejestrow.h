#pragma once

class TMainForm;

// The application core's table of windows: which main-window action opens
// which register window, and the firm switch's picker of own firms.
namespace TOknaRejestrow {
void Podlacz(TMainForm &AOkno);
}
