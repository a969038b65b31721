#pragma once

class TDataManager;

// Brings the database schema up to the program's version on every connect.
class TWersjaBazyHelper
{
public:
    // Throws when the schema cannot be brought up to date.
    bool SprawdzWersjeBazy(TDataManager *ABaza);
};
