#include "platform/db/FbApi.h"

#include <QFileInfo>
#include <QHash>
#include <dlfcn.h>
#include <memory>
#include <mutex>

namespace fbdb {

namespace {
using GetMaster = Firebird::IMaster *(*)();

std::mutex &registryLock()
{
    static std::mutex m;
    return m;
}
QHash<QString, FbApi *> &registry()
{
    static QHash<QString, FbApi *> r;
    return r;
}
} // namespace

FbApi::FbApi(Firebird::IMaster *master, QString path)
    : m_master(master), m_util(master->getUtilInterface()), m_provider(master->getDispatcher()),
      m_libraryPath(std::move(path))
{
}

FbApi &FbApi::forLibrary(const QString &clientLibrary)
{
    QString key;
    if (!clientLibrary.isEmpty() && QFileInfo(clientLibrary).isFile())
        key = QFileInfo(clientLibrary).absoluteFilePath();

    std::lock_guard guard(registryLock());
    auto &reg = registry();
    if (auto it = reg.find(key); it != reg.end())
        return **it;

    Firebird::IMaster *master = nullptr;
    if (key.isEmpty()) {
        master = Firebird::fb_get_master_interface();
    } else {
        void *handle = dlopen(key.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            throw DatabaseError({}, QStringLiteral("Nie można załadować biblioteki klienta bazy danych: %1").arg(key));
        auto get = reinterpret_cast<GetMaster>(dlsym(handle, "fb_get_master_interface"));
        if (!get)
            throw DatabaseError({}, QStringLiteral("Biblioteka %1 nie jest klientem Firebird.").arg(key));
        master = get();
    }
    auto *api = new FbApi(master, key); // lives for the whole run, as the library does
    reg.insert(key, api);
    return *api;
}

void FbApi::shutdownAll()
{
    std::lock_guard guard(registryLock());
    for (FbApi *api : std::as_const(registry())) {
        try {
            api->call([&](Firebird::ThrowStatusWrapper *st) { api->provider()->shutdown(st, 5000, fb_shutrsn_app_stopped); });
        } catch (...) {
        }
    }
    registry().clear();
}

void FbApi::raise(const Firebird::IStatus *status) const
{
    std::vector<long> codes;
    const intptr_t *v = status->getErrors();
    // The vector is a list of (argument kind, value) pairs ending in isc_arg_end.
    while (v && *v != isc_arg_end) {
        const intptr_t kind = v[0];
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(v[1]));
        if (kind == isc_arg_cstring)
            v += 3;
        else
            v += 2;
    }
    char buf[2048];
    m_util->formatStatus(buf, sizeof buf, const_cast<Firebird::IStatus *>(status));
    throw DatabaseError(std::move(codes), QString::fromUtf8(buf).trimmed());
}

} // namespace fbdb
