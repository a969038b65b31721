#pragma once

#include "platform/db/DatabaseError.h"

#include <QString>
#include <firebird/Interface.h>

namespace fbdb {

// The entry points of one Firebird client library. The library is loaded from
// `clientLibrary` when a file is there, otherwise the one the program links.
// Libraries stay loaded for the whole run.
class FbApi
{
public:
    static FbApi &forLibrary(const QString &clientLibrary);

    Firebird::IMaster *master() const { return m_master; }
    Firebird::IUtil *util() const { return m_util; }
    Firebird::IProvider *provider() const { return m_provider; }
    QString libraryPath() const { return m_libraryPath; }

    // Ends every attachment and the in-process engine, waiting at most 5 s.
    // The program calls it on its way out, before exit(): exit handlers run
    // in reverse order, so one registered before the engine loaded would run
    // after the engine's own libraries had already shut it down.
    static void shutdownAll();

    // On SIGINT or SIGTERM the client library, from a thread of its own,
    // shuts every attachment of the process down and leaves the program
    // running on dead connections; and that thread, woken by a signal, may
    // still be at work in the library when the program has ended and the
    // process runs its exit handlers, which then crash. Once a handler is
    // set, every library loaded (now or later) is made to install its own
    // handlers of the two signals at once, and the program's are put back in
    // their place, so that no signal reaches the library's; a library that
    // would install them again later refuses that shutdown and calls
    // `handler` instead, on the library's thread: it must only pass the
    // request on (e.g. write to a pipe) so that the program ends in its own
    // order. Set it once the program's own handlers are in place.
    // shutdownAll() is not affected.
    static void refuseShutdownOnSignal(void (*handler)());

    // Turns the status of a failed call into a DatabaseError.
    [[noreturn]] void raise(const Firebird::IStatus *status) const;

    // Runs `f(ThrowStatusWrapper*)`, turning Firebird's exception into a DatabaseError.
    template<class F>
    auto call(F &&f) const
    {
        Firebird::ThrowStatusWrapper st(m_master->getStatus());
        struct Dispose { Firebird::ThrowStatusWrapper &s; ~Dispose() { s.dispose(); } } d{st};
        try {
            return f(&st);
        } catch (const Firebird::FbException &e) {
            raise(e.getStatus());
        }
    }

private:
    FbApi(Firebird::IMaster *master, QString path, void *handle);
    void registerSignalCallback() const;
    // Has the library install its handlers of SIGINT and SIGTERM now, and puts the program's back.
    void keepSignalsFromLibrary() const;
    Firebird::IMaster *m_master;
    Firebird::IUtil *m_util;
    Firebird::IProvider *m_provider;
    QString m_libraryPath;
    void *m_handle; // of a library loaded from a file; null for the linked one
};

} // namespace fbdb
