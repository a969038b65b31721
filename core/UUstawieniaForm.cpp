/*
 * Builds the settings dialog on the register edit form. One tab holds four rate editors bound to
 * the settings row; another holds an editable combo of visual styles. The style is kept in the
 * settings ini file (section formatki, key styl), apart from the row. ZmianaSkorki writes and
 * applies it on each pick or edit, and PrzepiszWlasne writes it again and copies it into the row;
 * the rates reach the row only through PolaRekordu.
 */
#include "core/UUstawieniaForm.h"
#include "core/UAppHelper.h"
#include "core/UDataWspolne.h"
#include "core/UGlobalnyHelper.h"
#include "core/UMainForm.h"
#include "core/UOknaKomunikaty.h"
#include "core/UTekstHelper.h"

#include "platform/widgets/MoneyEdit.h"
#include "platform/widgets/VisualStyles.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString SekcjaFormatek = QStringLiteral("formatki");
const QString KluczStylu = QStringLiteral("styl");

// Trims before writing, so a name typed with blanks around it is stored without them; the write
// goes straight to the file, not through the dialog's save.
void zapiszStyl(const QString &ANazwa)
{
    TGlobalnyHelper::WriteAllIniFilePath(TAppHelper::DajSciezkeUstawien(), SekcjaFormatek, KluczStylu,
                                         TTekstHelper::Przytnij(ANazwa));
}
} // namespace

TUstawieniaForm::TUstawieniaForm(TDataManager *ABaza, const TUstawienia &AUstawienia, QWidget *parent)
    : TEdycjaRejestruForm(ABaza, &AUstawienia, parent)
{
    setWindowTitle(QStringLiteral("Ustawienia"));
    resize(560, 250);
    PageControlGlowny = new QTabWidget(this);
    PageControlGlowny->setObjectName(QStringLiteral("PageControlGlowny"));

    auto *stawki = new QWidget(PageControlGlowny);
    auto *u1 = new QVBoxLayout(stawki);
    auto *grupa = new QGroupBox(QStringLiteral("Stawki kilometrówki"), stawki);
    grupa->setObjectName(QStringLiteral("GroupBoxStawkiKilometrowki"));
    auto *siatka = new QGridLayout(grupa);
    // Each rate takes two grid rows, with the label at row 2*wiersz and the editor below it:
    // wiersz 1 puts its label at row 2 and its editor at row 3. The reference parameters fill the
    // member pointers.
    auto stawka = [grupa, siatka](const char *etykieta, const QString &tekst, const char *nazwa, int wiersz,
                                  int kolumna, QLabel *&ALabel, MoneyEdit *&AEdit) {
        ALabel = new QLabel(tekst, grupa);
        ALabel->setObjectName(QString::fromLatin1(etykieta));
        AEdit = new MoneyEdit(grupa);
        AEdit->setObjectName(QString::fromLatin1(nazwa));
        AEdit->setDecimals(4); // "### ### ##0.0000": a rate keeps every digit it is stored with
        AEdit->setZeroDisplay(MoneyEdit::ZeroDisplay::Digit);
        ALabel->setBuddy(AEdit);
        siatka->addWidget(ALabel, wiersz * 2, kolumna);
        siatka->addWidget(AEdit, wiersz * 2 + 1, kolumna);
    };
    stawka("LabelSamochodDo900", QStringLiteral("Samochód osobowy do 900 cm3"), "EditStawkaDo900", 0, 0,
           LabelSamochodDo900, EditStawkaDo900);
    stawka("LabelSamochodOsobowyPonad900", QStringLiteral("Samochód osobowy powyżej 900 cm3"), "EditStawkaPow900", 0, 1,
           LabelSamochodOsobowyPonad900, EditStawkaPow900);
    stawka("LabelStawkaMotocykl", QStringLiteral("Motocykl"), "EditStawkaMotocykl", 1, 0, LabelStawkaMotocykl,
           EditStawkaMotocykl);
    stawka("LabelMotorower", QStringLiteral("Motorower"), "EditStawkaMotorower", 1, 1, LabelMotorower,
           EditStawkaMotorower);
    u1->addWidget(grupa);
    u1->addStretch();

    auto *wyglad = new QWidget(PageControlGlowny);
    auto *u2 = new QGridLayout(wyglad);
    LabelStyl = new QLabel(QStringLiteral("Skórka programu"), wyglad);
    LabelStyl->setObjectName(QStringLiteral("LabelStyl"));
    ComboBoxStyles = new QComboBox(wyglad);
    ComboBoxStyles->setObjectName(QStringLiteral("ComboBoxStyles"));
    ComboBoxStyles->setEditable(true);
    ComboBoxStyles->setInsertPolicy(QComboBox::NoInsert); // only the looks we carry are ever listed
    ComboBoxStyles->addItems(VisualStyles::names());
    LabelStyl->setBuddy(ComboBoxStyles);
    u2->addWidget(LabelStyl, 0, 0);
    u2->addWidget(ComboBoxStyles, 1, 0);
    // The empty column 1 and row 2 take the spare space, keeping the label and combo at their
    // natural size in the top-left corner.
    u2->setColumnStretch(1, 1);
    u2->setRowStretch(2, 1);

    PageControlGlowny->addTab(stawki, QStringLiteral("Stawki"));
    PageControlGlowny->addTab(wyglad, QStringLiteral("Wygląd programu"));
    PageControlGlowny->setCurrentIndex(0);
    Pola->addWidget(PageControlGlowny);

    // Filling the controls changes nothing: only the user's choice or typing writes the look.
    const QString styl = TGlobalnyHelper::ReadAllIniFilePath(TAppHelper::DajSciezkeUstawien(), SekcjaFormatek,
                                                             KluczStylu, VisualStyles::DefaultName);
    // MatchFixedString compares without letter case, so a stored "glossy" still selects the listed
    // item. The stored text is then put back as the edit text even when nothing matched.
    const int indeks = ComboBoxStyles->findText(styl, Qt::MatchFixedString);
    if (indeks >= 0)
        ComboBoxStyles->setCurrentIndex(indeks);
    ComboBoxStyles->setEditText(styl);
    using U = TUstawienia;
    // Wyswietl copies the loaded row into these editors. The signals are connected only
    // afterwards, so filling the controls triggers no ZmianaSkorki.
    PolaRekordu.Kwota(EditStawkaDo900, &U::StawkaSamochodDo900)
        .Kwota(EditStawkaPow900, &U::StawkaSamochodOd900)
        .Kwota(EditStawkaMotocykl, &U::StawkaMotocykl)
        .Kwota(EditStawkaMotorower, &U::StawkaMotorower);
    Wyswietl();
    // activated fires for a user's choice, not for the setCurrentIndex call above.
    connect(ComboBoxStyles, &QComboBox::activated, this, &TUstawieniaForm::ZmianaSkorki);
    // Typed text is taken once the box has completed it to a listed name (typing "G" picks "Glossy").
    connect(ComboBoxStyles->lineEdit(), &QLineEdit::textEdited, this, &TUstawieniaForm::ZmianaSkorki,
            Qt::QueuedConnection);
    EditStawkaDo900->setFocus();
}

int TUstawieniaForm::Pokaz(const TUstawienia &AObiekt)
{
    TUstawieniaForm dialog(MainForm->Baza(), AObiekt, MainForm);
    return dialog.exec();
}

void TUstawieniaForm::ZmianaSkorki()
{
    bool zmieniona = false;
    try {
        // Written before the look is applied, so even a name that matches no listed style is saved
        // to the file.
        zapiszStyl(ComboBoxStyles->currentText());
        // The listed look whose name the text is; typed text that names none changes nothing.
        const int indeks = ComboBoxStyles->findText(ComboBoxStyles->currentText(), Qt::MatchFixedString);
        // itemText gives the listed spelling, so typed "glossy" applies "Glossy". zmieniona stays
        // false when no item matches, when apply returns false, or when anything above throws a
        // std::exception.
        zmieniona = indeks >= 0 && VisualStyles::apply(ComboBoxStyles->itemText(indeks));
    } catch (const std::exception &) {
    }
    // Reported as the application reports any failure.
    if (!zmieniona)
        TKomunikat::Blad(this, QStringLiteral("Trasomat"), KomunikatSkorki);
}

// The combo's text goes both to the ini file and to the row.
void TUstawieniaForm::PrzepiszWlasne(TUstawienia &u)
{
    zapiszStyl(ComboBoxStyles->currentText());
    u.NazwaSkorkiBaza = ComboBoxStyles->currentText();
    // Without a logged-in user the row keeps its previous IdUzytkownikaSkorki. Giving a new row
    // the program's text key is what lets PobierzUstawieniaProgramu find it later; a row that
    // already has an Id or a key keeps its key.
    if (DataWspolne && DataWspolne->Zalogowany())
        u.IdUzytkownikaSkorki = DataWspolne->Zalogowany()->Id;
    // No settings row yet: this one becomes the program's.
    if (u.Id == 0 && u.IdTekstowy.isEmpty())
        u.IdTekstowy = TUstawieniaKontroler::IdUstawienProgramu;
}
