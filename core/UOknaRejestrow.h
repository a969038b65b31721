#pragma once

class TMainForm;

// Attaches the registers' windows to the main window's actions and the firm
// switch to the own-firm picker.
namespace TOknaRejestrow {
void Podlacz(TMainForm &AOkno);
}
