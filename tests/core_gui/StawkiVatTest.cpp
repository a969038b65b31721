/*
 * Tests the VAT rates list and its edit dialog inside a logged-in main window. The StawkiVat
 * fixture opens the list through its action and keeps the form in lista. wiersze counts the
 * records in the grid's query, and wypelnij queues the filling and saving of the next edit dialog,
 * so it must be called before the button that opens that dialog is clicked. Results are checked
 * against the grid's current record, the fixture's message list and, for references, direct SQL.
 * The starting data holds five rates, which the row counts start from.
 */
#include "tests/core_gui/ShellFixture.h"

#include "core/UDsManager.h"
#include "core/UMainForm.h"
#include "core/UOknaRejestrow.h"
#include "core/UStawkaVatForm.h"
#include "core/UStawkiVatForm.h"

#include "platform/db/Query.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/MoneyEdit.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

namespace {

// The main window after a login, with the registers' windows attached.
class StawkiVat : public trs::test::OknoGlowne
{
protected:
    // SetUp stops if the base login failed. Otherwise it opens the list and casts the pointer the
    // main window keeps for it, so every test starts with exactly one list window.
    void SetUp() override
    {
        OknoGlowne::SetUp();
        if (HasFatalFailure())
            return;
        okno->Akcja(QStringLiteral("ActionPokazStawkiVat"))->trigger();
        lista = qobject_cast<TStawkiVatForm *>(StawkiVatForm.data());
        ASSERT_NE(lista, nullptr);
    }
    // Counts the records in the query's data rather than the rows in the view, so the result
    // reflects what was read from the database.
    int wiersze() { return lista->Grid->query()->data().recordCount(); }
    QStringList nazwy()
    {
        QStringList n;
        for (int r = 0; r < lista->Grid->model()->rowCount(); ++r)
            n << lista->Grid->model()->index(r, lista->Grid->model()->columnCount() > 1 ? 1 : 0).data().toString();
        return n;
    }
    // Fills and saves the next edit dialog.
    void wypelnij(const QString &nazwa, const QString &wartosc)
    {
        // A null string means "leave that field alone", while an empty one would clear it. The
        // value is typed key by key and followed by Tab, so the money edit parses it as it would
        // for a user.
        gdyDialog<TStawkaVatForm>([nazwa, wartosc](TStawkaVatForm *d) {
            if (!nazwa.isNull())
                d->EditNazwa->setText(nazwa);
            if (!wartosc.isNull()) {
                d->EditWartosc->clear();
                QTest::keyClicks(d->EditWartosc, wartosc);
                QTest::keyClick(d->EditWartosc, Qt::Key_Tab);
            }
            QTest::mouseClick(d->ButtonZapisz, Qt::LeftButton);
            // A refused save leaves the dialog open, so it is rejected to let the button click
            // return.
            if (d->isVisible())
                d->reject();
        });
    }

    TStawkiVatForm *lista = nullptr;
};

TEST_F(StawkiVat, TheListIsASingleWindowUntilClosed)
{
    // A second trigger must bring back the existing window rather than add a new one.
    okno->Akcja(QStringLiteral("ActionPokazStawkiVat"))->trigger();
    EXPECT_EQ(okno->Okna()->subWindowList().size(), 1);
    EXPECT_EQ(StawkiVatForm.data(), lista);
    EXPECT_EQ(wiersze(), 5);
    lista->close();
    // The form is deleted later, so the deferred-delete events are flushed before checking that
    // the pointer has cleared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(StawkiVatForm.isNull());
    okno->Akcja(QStringLiteral("ActionPokazStawkiVat"))->trigger();
    EXPECT_FALSE(StawkiVatForm.isNull());
}

// A list's read after a change runs under the wait cursor, and leaves none behind.
TEST_F(StawkiVat, ARefreshReadsUnderTheWaitCursor)
{
    QList<Qt::CursorShape> kursory;
    // Recording the override cursor when the query emits opened shows which cursor was active
    // during the read. No override at all counts as an arrow.
    QObject::connect(lista->Grid->query(), &fbdb::Query::opened, lista, [&] {
        const QCursor *c = QGuiApplication::overrideCursor();
        kursory << (c ? c->shape() : Qt::ArrowCursor);
    });
    lista->Odswiez(QVariant());
    EXPECT_EQ(kursory, QList<Qt::CursorShape>{Qt::WaitCursor});
    // The override stack must be empty afterwards, so every set cursor was matched by a restore.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(StawkiVat, AddEditAndTheValueKeepsItsFourDecimals)
{
    // At four decimals, 0,055 is 0,0550, which is stored as the raw value 550 in ten-thousandths.
    wypelnij(QStringLiteral("5,5%"), QStringLiteral("0,055"));
    QTest::mouseClick(lista->ButtonDodaj, Qt::LeftButton);
    ASSERT_EQ(wiersze(), 6) << komunikaty.join(u'|').toStdString();
    EXPECT_EQ(lista->Grid->currentValue(QStringLiteral("vat_nazwa")).toString(), QStringLiteral("5,5%"));
    EXPECT_EQ(lista->Grid->currentValue(QStringLiteral("vat_wartosc")).value<Money>(), Money::fromRaw(550));

    // Editing the name leaves the value as it was.
    wypelnij(QStringLiteral("5,5 %"), QString());
    // The edit works on the current row, which is the one just added.
    QTest::mouseClick(lista->ButtonEdytuj, Qt::LeftButton);
    EXPECT_EQ(lista->Grid->currentValue(QStringLiteral("vat_nazwa")).toString(), QStringLiteral("5,5 %"));
    EXPECT_EQ(lista->Grid->currentValue(QStringLiteral("vat_wartosc")).value<Money>(), Money::fromRaw(550));
}

TEST_F(StawkiVat, BadInputIsRefusedWithTheDialogsTexts)
{
    // A name of spaces only is refused. The row count stays at five, and the single message starts
    // with the name error under the edit dialog's error title.
    wypelnij(QStringLiteral("   "), QStringLiteral("1"));
    QTest::mouseClick(lista->ButtonDodaj, Qt::LeftButton);
    EXPECT_EQ(wiersze(), 5);
    ASSERT_EQ(komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.front().startsWith(QStringLiteral("Nazwa stawki musi być podana\n")));
    EXPECT_EQ(tytuly.front(), TEdycjaForm::TytulBledu);
}

TEST_F(StawkiVat, DeleteAsks)
{
    // The name holds an apostrophe, and the add must still store the row.
    wypelnij(QStringLiteral("O'Brien"), QStringLiteral("0,1"));
    QTest::mouseClick(lista->ButtonDodaj, Qt::LeftButton);
    ASSERT_EQ(wiersze(), 6);

    // Record index 5 is taken as the rate just added, and locating it by id makes it current for
    // the delete.
    ASSERT_TRUE(lista->Grid->locate(lista->Grid->query()->data().asInt(5, u"vat_id")));
    // odpowiedz answers the delete confirmation: no keeps the row and yes removes it.
    odpowiedz = false;
    QTest::mouseClick(lista->ButtonUsun, Qt::LeftButton);
    EXPECT_EQ(wiersze(), 6);
    odpowiedz = true;
    QTest::mouseClick(lista->ButtonUsun, Qt::LeftButton);
    EXPECT_EQ(wiersze(), 5);

    // With nothing selected, the delete is refused with a warning titled Uwaga instead of a
    // question.
    lista->Grid->clearSelection();
    komunikaty.clear();
    QTest::mouseClick(lista->ButtonUsun, Qt::LeftButton);
    EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Nie wybrano kartotek do usunięcia.")});
    EXPECT_EQ(tytuly.last(), QStringLiteral("Uwaga"));
}

// A rate a bill names stays, with the runner's message for a referenced object.
TEST_F(StawkiVat, ARateABillUsesIsNotDeleted)
{
    fbdb::Connection &c = okno->Baza()->Polaczenie();
    const int id = lista->Grid->query()->data().asInt(0, u"vat_id");
    // A car row, plus a bill that points at both the car and the rate, creates the reference that
    // blocks the delete.
    const int sam = trs::test::insertRow(c, QStringLiteral("samochod"), {{QStringLiteral("sam_nr_rejestracyjny"), QStringLiteral("KR 1")}});
    trs::test::insertRow(c, QStringLiteral("rachunek"),
                         {{QStringLiteral("rach_pojazd_id"), sam}, {QStringLiteral("rach_stawka_vat_id"), id}});

    ASSERT_TRUE(lista->Grid->locate(id));
    odpowiedz = true;
    komunikaty.clear();
    QTest::mouseClick(lista->ButtonUsun, Qt::LeftButton);
    // The refused delete must leave five rows, show the foreign-key line in a message, and keep
    // the row in stawkavat.
    EXPECT_EQ(wiersze(), 5);
    EXPECT_TRUE(komunikaty.join(u'|').contains(TDsManager::DrugaLiniaKluczObcy)) << komunikaty.join(u'|').toStdString();
    EXPECT_EQ(trs::test::scalar(c, QStringLiteral("SELECT COUNT(*) FROM stawkavat WHERE vat_id = %1").arg(id)).toInt(), 1);
}

} // namespace

namespace {

// The list has no quick filter, no keys of its own and no double-click
// action; its dialog saves by "Zapisz" only.
TEST_F(StawkiVat, NeitherTheListNorItsDialogHasKeysOfItsOwn)
{
    // The quick filter controls stay hidden for this list.
    EXPECT_FALSE(lista->EditFiltruj->isVisible());
    EXPECT_FALSE(lista->ComboBoxFiltruj->isVisible());
    EXPECT_FALSE(lista->ButtonWyczysc->isVisible());

    struct Przypadek
    {
        Qt::Key klawisz;
        Qt::KeyboardModifiers modyfikatory;
    };
    // The keys and the double click run inside bezDialogu. After each one there must be no
    // message, five rows and the list still open.
    bezDialogu([this] {
        for (const Przypadek &p : {Przypadek{Qt::Key_Insert, Qt::ControlModifier}, Przypadek{Qt::Key_Return, Qt::ControlModifier},
                                   Przypadek{Qt::Key_Delete, Qt::ControlModifier}}) {
            // SCOPED_TRACE names the key combination in any failure.
            SCOPED_TRACE(QKeySequence(p.klawisz | p.modyfikatory).toString().toStdString());
            QTest::keyClick(lista->Grid, p.klawisz, p.modyfikatory);
            EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
            EXPECT_EQ(wiersze(), 5);
            EXPECT_TRUE(lista->isVisible());
        }
        trs::test::kliknijDwukrotnie(lista->Grid, lista->Grid->model()->index(0, 1));
    });

    bool zostal = false;
    gdyDialog<TStawkaVatForm>([&zostal](TStawkaVatForm *d) {
        d->EditNazwa->setText(QStringLiteral("Nowa"));
        d->EditNazwa->setFocus();
        // Ctrl+Insert is sent to both the edit and the dialog itself. Neither may save, so the
        // dialog stays visible and no row is added.
        QTest::keyClick(d->EditNazwa, Qt::Key_Insert, Qt::ControlModifier);
        QTest::keyClick(d, Qt::Key_Insert, Qt::ControlModifier);
        zostal = d->isVisible();
    });
    QTest::mouseClick(lista->ButtonDodaj, Qt::LeftButton);
    EXPECT_TRUE(zostal);
    EXPECT_EQ(wiersze(), 5);
}

} // namespace
