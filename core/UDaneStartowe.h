#pragma once

class TDataManager;

// The rows a new database starts with, written by the upgrade steps through
// the registers' controllers: the administrator (step 12), the tags (13), the
// program settings row (15), the VAT rates (16), the first own firm and its
// settlement periods (17).
class TDaneStartowe
{
public:
    // Writes the seed rows of step `AKrok` (nothing for the other steps).
    static void Zapisz(TDataManager *ABaza, int AKrok);
};
