#pragma once

#include "platform/widgets/ImageList.h"

// The program's picture lists, drawn at run time on first use and kept until
// the application object ends. They need a QApplication.

// Indexes of applicationPictures() with a meaning of their own.
namespace ApplicationPicture {
enum Index : int {
    // Side menu
    Mileage = 0,
    Settings = 10,
    Employees = 25,
    TripPurposes = 27,
    Statements = 32,
    Vehicles = 49,
    Routes = 91,
    Periods = 100,
    Bills = 115,
    // Controls of the list windows and the main window
    Add = 1,
    Edit = 2,
    Delete = 3,
    Search = 4,
    Close = 5,
    ClearFilter = 6,
    Tags = 7,
    Print = 8,
    MenuToggle = 11,
};
}

// 219 pictures 16 × 16 for menus, buttons and the side menu. The indexes
// above have their own artwork; every other index has a simple glyph of its own.
const ImageList &applicationPictures();
inline constexpr int ApplicationPictureCount = 219;

// 21 pictures 16 × 16: index n is the badge of tag number n (1 to 20);
// index 0, an entry without a tag, is empty.
const ImageList &numberedTagPictures();
inline constexpr int TagPictureCount = 21;

// 2 pictures 16 × 16: index 0 inactive (an empty box), 1 active (a tick).
const ImageList &activeFlagPictures();

// How many of the lists above have been drawn so far in this process (each
// list once per application object): what shows that they are kept.
int programPictureListsDrawn();
