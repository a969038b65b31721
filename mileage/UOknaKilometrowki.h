#pragma once

class TMainForm;

// The mileage log's table of windows: which main-window action opens which
// window of the mileage log and its registers.
namespace TOknaKilometrowki {
void Podlacz(TMainForm &AOkno);
}
