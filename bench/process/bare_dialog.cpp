// The baseline of a start-up: a bare Qt Widgets process showing one dialog.
// Given a database file (the baseline of a first start), it first makes the
// file's folder and creates the database through the Firebird API with the
// parameters of the program's first start: its default user for creating,
// UTF8 for the client, dialect 3, the engine in this process, 4096-byte
// pages, WIN1250.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>
#include <firebird/Interface.h>

namespace {

void createDatabase(const QString &path)
{
    using namespace Firebird;
    QDir().mkpath(QFileInfo(path).absolutePath());
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IProvider *provider = master->getDispatcher();
    IXpbBuilder *dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "sysdba");
    dpb->insertString(&st, isc_dpb_password, "quiltborn");
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
    dpb->insertInt(&st, isc_dpb_page_size, 4096);
    dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1250");
    const QByteArray file = path.toUtf8();
    IAttachment *att = provider->createDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    att->detach(&st);
    provider->release();
    st.dispose();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1)
        createDatabase(QString::fromLocal8Bit(argv[1]));
    QDialog d;
    auto *l = new QVBoxLayout(&d);
    l->addWidget(new QLabel(QStringLiteral("Logowanie"), &d));
    return d.exec();
}
