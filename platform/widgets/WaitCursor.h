#pragma once

#include <QGuiApplication>

// Shows the wait cursor over the whole application while it lives: for a
// piece of work in the user-interface thread the user must wait for.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
