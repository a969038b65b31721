/*
 * Keeps one FbApi per Firebird client library in a process-wide registry, keyed by the library's
 * absolute path, with an empty key for the linked library. forLibrary creates entries and reuses
 * them. registryLock guards the map. signalHandler is shared with confirmShutdown, which the
 * library calls from its own thread. refuseShutdownOnSignal applies the signal treatment to every
 * library already in the registry, and forLibrary applies it to each one added later. shutdownAll
 * asks each provider to shut down and then empties the map.
 */
#include "platform/db/FbApi.h"

#include <QFileInfo>
#include <QHash>
#include <atomic>
#include <dlfcn.h>
#include <memory>
#include <csignal>
#include <mutex>

namespace fbdb {

namespace {
using GetMaster = Firebird::IMaster *(*)();

// A function-local static is built on first use, so the lock exists however early forLibrary is
// called.
std::mutex &registryLock()
{
    static std::mutex m;
    return m;
}
// Entries are only ever added, except that shutdownAll clears the whole map; after that,
// forLibrary loads a fresh entry.
QHash<QString, FbApi *> &registry()
{
    static QHash<QString, FbApi *> r;
    return r;
}

// Atomic because the library's thread reads it in confirmShutdown while a program thread may be
// storing it without the lock.
std::atomic<void (*)()> signalHandler{nullptr};

// Asked by the library before it shuts down; a non-zero answer refuses.
int confirmShutdown(const int reason, const int, void *)
{
    // Only a shutdown caused by a signal is refused; any other reason answers 0 and lets the
    // library go ahead.
    if (reason != fb_shutrsn_signal)
        return 0;
    if (void (*handler)() = signalHandler.load())
        handler();
    return 1;
}
} // namespace

FbApi::FbApi(Firebird::IMaster *master, QString path, void *handle)
    : m_master(master), m_util(master->getUtilInterface()), m_provider(master->getDispatcher()),
      m_libraryPath(std::move(path)), m_handle(handle)
{
}

void FbApi::registerSignalCallback() const
{
    using Register = ISC_STATUS (*)(ISC_STATUS *, FB_SHUTDOWN_CALLBACK, const int, void *);
    // A loaded library is asked through its own handle, so the callback is registered with that
    // library rather than with the linked one.
    Register reg = m_handle ? reinterpret_cast<Register>(dlsym(m_handle, "fb_shutdown_callback")) : &fb_shutdown_callback;
    if (!reg)
        return; // a library without it shuts down on a signal as it always did
    ISC_STATUS_ARRAY status;
    // The returned status is not checked; on failure the library keeps its default behaviour on a
    // signal.
    reg(status, confirmShutdown, fb_shut_confirmation, nullptr); // registering the same callback again is a no-op
}

void FbApi::keepSignalsFromLibrary() const
{
    // Calling sigaction with a null new action only reads, so this captures the program's handlers
    // before the library replaces them.
    struct sigaction programs[2] = {};
    ::sigaction(SIGINT, nullptr, &programs[0]);
    ::sigaction(SIGTERM, nullptr, &programs[1]);
    // Any entry into the library's dispatcher installs its handlers; this one
    // fails at once (a parameter block said to hold a byte, and none given)
    // and loads nothing.
    Firebird::CheckStatusWrapper status(m_master->getStatus());
    // An attachment is not expected here; if one is returned anyway it is released so nothing
    // stays attached.
    if (Firebird::IAttachment *none = m_provider->attachDatabase(&status, "", 1, nullptr))
        none->release();
    status.dispose();
    ::sigaction(SIGINT, &programs[0], nullptr);
    ::sigaction(SIGTERM, &programs[1], nullptr);
}

void FbApi::refuseShutdownOnSignal(void (*handler)())
{
    signalHandler.store(handler);
    // signalHandler is stored before the lock is taken. A library inserted before the loop locks
    // is walked here, and one inserted after sees the handler at the check in forLibrary, so every
    // library is treated.
    std::lock_guard guard(registryLock());
    for (FbApi *api : std::as_const(registry())) {
        api->keepSignalsFromLibrary();
        api->registerSignalCallback();
    }
}

FbApi &FbApi::forLibrary(const QString &clientLibrary)
{
    QString key;
    // Any name that is not an existing file, including an empty one, maps to the empty key and so
    // to the linked library. A relative and an absolute path to the same file share one entry.
    if (!clientLibrary.isEmpty() && QFileInfo(clientLibrary).isFile())
        key = QFileInfo(clientLibrary).absoluteFilePath();

    std::lock_guard guard(registryLock());
    auto &reg = registry();
    if (auto it = reg.find(key); it != reg.end())
        return **it;

    Firebird::IMaster *master = nullptr;
    void *handle = nullptr;
    if (key.isEmpty()) {
        master = Firebird::fb_get_master_interface();
    } else {
        // RTLD_NOW resolves every symbol at load, so a broken library fails here. RTLD_LOCAL keeps
        // its symbols out of the global namespace, so they don't clash with the linked client's.
        handle = dlopen(key.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            throw DatabaseError({}, QStringLiteral("Nie można załadować biblioteki klienta bazy danych: %1").arg(key));
        auto get = reinterpret_cast<GetMaster>(dlsym(handle, "fb_get_master_interface"));
        if (!get)
            throw DatabaseError({}, QStringLiteral("Biblioteka %1 nie jest klientem Firebird.").arg(key));
        master = get();
    }
    auto *api = new FbApi(master, key, handle); // lives for the whole run, as the library does
    reg.insert(key, api);
    // A library loaded after refuseShutdownOnSignal gets the same treatment at once.
    if (signalHandler.load()) {
        api->keepSignalsFromLibrary();
        api->registerSignalCallback();
    }
    return *api;
}

void FbApi::shutdownAll()
{
    std::lock_guard guard(registryLock());
    for (FbApi *api : std::as_const(registry())) {
        try {
            // A failure in one library is swallowed so that the remaining libraries are still shut
            // down.
            api->call([&](Firebird::ThrowStatusWrapper *st) { api->provider()->shutdown(st, 5000, fb_shutrsn_app_stopped); });
        } catch (...) {
        }
    }
    registry().clear();
}

void FbApi::raise(const Firebird::IStatus *status) const
{
    // formatStatus is given the buffer size, so the message is cut to 2048 bytes at most.
    char buf[2048];
    m_util->formatStatus(buf, sizeof buf, const_cast<Firebird::IStatus *>(status));
    DatabaseError error = DatabaseError::fromStatus(status->getErrors(), QString::fromUtf8(buf).trimmed());
    SystemErrorWatch::note(error.systemError());
    throw error;
}

} // namespace fbdb
