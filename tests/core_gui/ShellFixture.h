#pragma once

#include "core/UAppHelper.h"
#include "core/UDataWspolne.h"
#include "core/UGlobalnyHelper.h"
#include "core/ULogowanieForm.h"
#include "core/UMainForm.h"
#include "core/UOknaKomunikaty.h"
#include "core/UOknaRejestrow.h"
#include "tests/fixtures/CoreDatabase.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridModel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace trs::test {

// Runs a step on dialogs that the code under test opens with exec(), each
// dialog once it is ready for keys. exec() makes a dialog the application's
// modal widget as soon as it shows it, but the window system activates it
// (and hands the focus to its field) only with a later event: a key sent
// before that reaches a dialog whose field has no focus. So the step waits
// until the dialog it means is the active modal widget, the active window
// and holds the focus, and runs after the activation has been handled. A
// dialog still open after the step is closed with Rejected, so a step that
// went wrong fails its test instead of leaving it waiting for ever.
class ObserwatorDialogow : public QObject
{
public:
    enum class Tryb
    {
        Nastepny, // the next modal dialog shown, then the watch ends; one that does not `pasuje` fails the test
        Kazdy,    // every such dialog while the observer lives
    };
    using Krok = std::function<void(QDialog *)>;
    using Pasuje = std::function<bool(QDialog *)>;

    ObserwatorDialogow(Pasuje pasuje, Krok krok, Tryb tryb, QString opis = QString())
        : m_pasuje(std::move(pasuje)), m_krok(std::move(krok)), m_tryb(tryb), m_opis(std::move(opis))
    {
        qApp->installEventFilter(this);
    }

    // Observers of the next dialog, kept until the test ends: a step that
    // never ran fails the test there (see ShellTest::TearDown).
    static QObject &oczekujace()
    {
        static QObject *rodzic = new QObject;
        return *rodzic;
    }
    // Whether a dialog came to this observer (its step ran, or a dialog of
    // another type came and failed the test already).
    bool przyszedl() const { return m_przyszedl; }
    const QString &opis() const { return m_opis; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Show:
            if (auto *d = qobject_cast<QDialog *>(o); d && d->isWindow() && d->isModal()) {
                if (m_tryb == Tryb::Nastepny) {
                    if (!m_cele.isEmpty())
                        break;
                    if (!m_pasuje(d)) {
                        ADD_FAILURE() << "expected another dialog, got " << d->metaObject()->className() << " \""
                                      << d->windowTitle().toStdString() << '"';
                        m_obcy = true; // closed below instead of running the step
                    }
                } else {
                    if (!m_pasuje(d))
                        break;
                    m_zrobione.removeAll(d); // shown again: a new opening
                }
                if (!m_cele.contains(d))
                    m_cele << d;
                zaplanuj(d);
            }
            break;
        case QEvent::WindowActivate:
        case QEvent::FocusIn:
            if (auto *w = qobject_cast<QWidget *>(o))
                if (auto *d = qobject_cast<QDialog *>(w->window()); d && m_cele.contains(d))
                    zaplanuj(d);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // After the events queued now: the activation and the focus that follows it.
    void zaplanuj(QDialog *d)
    {
        QMetaObject::invokeMethod(this, [this, d = QPointer<QDialog>(d)] { sprobuj(d); }, Qt::QueuedConnection);
    }
    static bool gotowy(QDialog *d)
    {
        if (!d->isVisible() || QApplication::activeModalWidget() != d || QApplication::activeWindow() != d)
            return false;
        QWidget *pole = d->focusWidget();
        return !pole || QApplication::focusWidget() == pole;
    }
    void sprobuj(const QPointer<QDialog> &d)
    {
        if (!d || !m_cele.contains(d) || m_zrobione.contains(d) || !gotowy(d))
            return;
        m_zrobione << d;
        m_przyszedl = true;
        if (m_tryb == Tryb::Nastepny)
            qApp->removeEventFilter(this); // dialogs that the step opens are not this one's
        if (!m_obcy)
            m_krok(d);
        if (d && d->isVisible())
            d->reject();
    }

    Pasuje m_pasuje;
    Krok m_krok;
    Tryb m_tryb;
    QString m_opis;
    bool m_obcy = false;
    bool m_przyszedl = false;
    QList<QPointer<QDialog>> m_cele;
    QList<QPointer<QDialog>> m_zrobione;
};

// Double-clicks a cell of a view as the user does: a press and a release,
// then the double click and its release. The view takes the double click
// for its cell only after a press on that cell, so a double-click event
// alone never reaches its doubleClicked signal.
inline void kliknijDwukrotnie(QAbstractItemView *AWidok, const QModelIndex &AKomorka)
{
    const QPoint p = AWidok->visualRect(AKomorka).center();
    QTest::mousePress(AWidok->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(AWidok->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(AWidok->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(AWidok->viewport(), Qt::LeftButton, {}, p);
}

// A data folder of its own holding a new database (upgraded, with its seed
// rows), the shared state of a run, and message boxes answered by the test.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("TRASOMAT_COMMON_APPDATA", newTempDir(QStringLiteral("appdata")).toUtf8());
        TAppHelper::UtworzKatalogiDanych();
        upgradedTemplate().copyTo(TAppHelper::DajSciezkeBazyDanych());
        QFile(TAppHelper::DajSciezkeBazyDanych()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        TGlobalnyHelper::WriteAllIniFilePath(TAppHelper::DajSciezkeUstawienSql(), QStringLiteral("Konfiguracja"),
                                             QStringLiteral("pierwsze"), QStringLiteral("0"));
        DataWspolne = &dane;
        TKomunikat::UstawOdpowiadacza([this](TKomunikat::Rodzaj, const QString &tytul, const QString &tekst) {
            komunikaty << tekst;
            tytuly << tytul;
            return odpowiedz;
        });
    }
    void TearDown() override
    {
        // A step for a dialog that never came checked nothing: the test fails.
        for (auto *o : ObserwatorDialogow::oczekujace().findChildren<ObserwatorDialogow *>(Qt::FindDirectChildrenOnly))
            if (!o->przyszedl())
                ADD_FAILURE() << "no " << o->opis().toStdString() << " was shown: its step never ran";
        qDeleteAll(ObserwatorDialogow::oczekujace().children());
        TKomunikat::UstawOdpowiadacza({});
        DataWspolne = nullptr;
    }

    // Runs `krok` on the next modal dialog of type T that the code under test
    // shows, once it is ready for keys (see ObserwatorDialogow). The dialog
    // must come before the test ends; a test that expects none says so with
    // bezDialogu.
    template<class T>
    static void gdyDialog(std::function<void(T *)> krok)
    {
        auto *o = new ObserwatorDialogow([](QDialog *d) { return qobject_cast<T *>(d) != nullptr; },
                                         [krok](QDialog *d) { krok(static_cast<T *>(d)); },
                                         ObserwatorDialogow::Tryb::Nastepny,
                                         QString::fromLatin1(T::staticMetaObject.className()));
        o->setParent(&ObserwatorDialogow::oczekujace());
    }
    // Runs `dzialanie` and expects it to show no modal dialog at all; one
    // that shows fails the test and is closed.
    static void bezDialogu(const std::function<void()> &dzialanie)
    {
        QStringList otwarte;
        {
            ObserwatorDialogow straznik([](QDialog *) { return true; },
                                        [&otwarte](QDialog *d) {
                                            otwarte << QString::fromLatin1(d->metaObject()->className()) + u' '
                                                           + d->windowTitle();
                                        },
                                        ObserwatorDialogow::Tryb::Kazdy);
            dzialanie();
        }
        EXPECT_TRUE(otwarte.isEmpty()) << "dialogs shown: " << otwarte.join(u'|').toStdString();
    }
    // The same for the next modal dialog of any type.
    static void gdyOknoModalne(std::function<void(QWidget *)> krok)
    {
        gdyDialog<QDialog>([krok](QDialog *d) { krok(d); });
    }
    // Logs in as Admin with the empty password of a new database: Return in
    // the password field of the next login dialog.
    static void gdyLogowanie()
    {
        gdyDialog<TLogowanieForm>([](TLogowanieForm *d) { QTest::keyClick(d->EditHaslo, Qt::Key_Return); });
    }

    // Makes this station a workstation ("2") that reaches the data folder's
    // database through the loopback server, with the server's address, port
    // and login; call before the login.
    static void przezSerwer()
    {
        const fbdb::ConnectionSettings s = serverSettings(TAppHelper::DajSciezkeBazyDanych());
        const QString plik = TAppHelper::DajSciezkeUstawienSql();
        const auto zapisz = [&](const char *klucz, const QString &wartosc) {
            TGlobalnyHelper::WriteAllIniFilePath(plik, QStringLiteral("Konfiguracja"), QString::fromLatin1(klucz), wartosc);
        };
        zapisz("rodzaj_serwera", QStringLiteral("2"));
        zapisz("adres", s.host);
        zapisz("port", s.port);
        zapisz("uzytkownik", s.user);
        zapisz("haslo", s.password);
    }

    TDataWspolne dane;
    QStringList komunikaty;
    QStringList tytuly;
    bool odpowiedz = true; // the answer to questions
};

// The main window after Admin's login with the windows that `podlacz`
// attaches: the registers' ones unless a fixture says otherwise.
class OknoGlowne : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        przedLogowaniem();
        okno = std::make_unique<TMainForm>();
        podlacz(*okno);
        gdyLogowanie();
        ASSERT_TRUE(okno->Uruchom());
    }
    void TearDown() override
    {
        okno.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }

    // Settings a test changes before the main window logs in.
    virtual void przedLogowaniem() {}
    virtual void podlacz(TMainForm &AOkno) { TOknaRejestrow::Podlacz(AOkno); }

    // Runs the main window's action and answers the child window it opened last.
    QMdiSubWindow *otworzOkno(const QString &AAkcja)
    {
        okno->Akcja(AAkcja)->trigger();
        const QList<QMdiSubWindow *> okna = okno->Okna()->subWindowList(QMdiArea::CreationOrder);
        return okna.isEmpty() ? nullptr : okna.last();
    }
    // The same for a list window of type T: null when the last one is none.
    template<class T>
    T *otworzListe(const QString &AAkcja)
    {
        QMdiSubWindow *w = otworzOkno(AAkcja);
        return w ? qobject_cast<T *>(w->widget()) : nullptr;
    }
    // Shows a picker of list type P over the main window, puts its current row
    // on the record with the key and runs `krok` in it; answers the picker's
    // result, `ARekord` holding what it gave and `AWiersze` the rows it offered.
    template<class P, class R>
    int wybierzWPickerze(R &ARekord, int AKlucz, const std::function<void(P *)> &krok, int &AWiersze)
    {
        P picker(okno->Baza(), okno.get());
        AWiersze = -1;
        gdyDialog<P>([&](P *d) {
            AWiersze = d->Grid->model()->rowCount();
            ASSERT_TRUE(d->Grid->locate(AKlucz));
            krok(d);
        });
        return picker.Wybierz(ARekord);
    }
    // The values of a field in the grid's rows, as whole numbers in ascending order (the keys of a list).
    static QList<int> kluczeListy(const DataGrid *AGrid, const QString &APole)
    {
        QList<int> k;
        for (int r = 0; r < AGrid->model()->rowCount(); ++r)
            k << AGrid->gridModel()->value(r, APole).toInt();
        std::sort(k.begin(), k.end());
        return k;
    }

    std::unique_ptr<TMainForm> okno;
};

} // namespace trs::test
