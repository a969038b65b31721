#include "core/UOkresForm.h"
#include "core/UDataWspolne.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>

TOkresForm::TOkresForm(TDataManager *ABaza, const TOkres *ARekord, QWidget *parent)
    : TEdycjaForm(parent), m_baza(ABaza), m_okres(ARekord ? *ARekord : TOkres())
{
    setWindowTitle(QStringLiteral("Okres"));
    resize(393, 246);
    auto *zakladki = new QTabWidget(this);
    zakladki->setObjectName(QStringLiteral("PageControlGlowny"));
    auto *podstawowe = new QWidget(zakladki);
    auto *f = new QFormLayout(podstawowe);
    EditNazwa = new QLineEdit(podstawowe);
    EditNazwa->setObjectName(QStringLiteral("EditNazwa"));
    EditNazwa->setReadOnly(true);
    EditNazwa->setMaxLength(50); // the column's length
    EditOpis = new QLineEdit(podstawowe);
    EditOpis->setObjectName(QStringLiteral("EditOpis"));
    EditOpis->setReadOnly(true);
    EditOpis->setMaxLength(100);
    DateTimePickerDataOd = new QDateEdit(podstawowe);
    DateTimePickerDataOd->setObjectName(QStringLiteral("DateTimePickerDataOd"));
    DateTimePickerDataDo = new QDateEdit(podstawowe);
    DateTimePickerDataDo->setObjectName(QStringLiteral("DateTimePickerDataDo"));
    for (QDateEdit *d : {DateTimePickerDataOd, DateTimePickerDataDo}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setEnabled(false);
    }
    CheckBoxAktywny = new QCheckBox(QStringLiteral("Aktywny"), podstawowe);
    CheckBoxAktywny->setObjectName(QStringLiteral("CheckBoxAktywny"));
    CheckBoxAktywny->setFocusPolicy(Qt::ClickFocus); // Tab passes it by
    f->addRow(QStringLiteral("Nazwa"), EditNazwa);
    f->addRow(QStringLiteral("Opis"), EditOpis);
    f->addRow(QStringLiteral("Data od"), DateTimePickerDataOd);
    f->addRow(QStringLiteral("Data do"), DateTimePickerDataDo);
    f->addRow(QString(), CheckBoxAktywny);
    zakladki->addTab(podstawowe, QStringLiteral("Podstawowe"));
    Pola->addWidget(zakladki);

    CheckBoxAktywny->setChecked(m_okres.Aktywny != 0);
    EditNazwa->setText(m_okres.Nazwa);
    EditOpis->setText(m_okres.Opis);
    DateTimePickerDataOd->setDate(m_okres.DataOd.date());
    DateTimePickerDataDo->setDate(m_okres.DataDo.date());
    EditNazwa->setFocus();
}

void TOkresForm::SprawdzDane(TKomunikaty &k)
{
    if (EditNazwa->text().trimmed().isEmpty())
        k.Blad(QStringLiteral("Nazwa okresu musi być podana"));
}

void TOkresForm::Zapisz()
{
    TOkres o = m_okres;
    o.Nazwa = EditNazwa->text();
    o.Opis = EditOpis->text();
    o.DataOd = QDateTime(DateTimePickerDataOd->date(), QTime(0, 0));
    o.DataDo = QDateTime(DateTimePickerDataDo->date(), QTime(0, 0));
    o.Aktywny = CheckBoxAktywny->isChecked() ? 1 : 0;
    // A stored period stays with its own firm; a new one belongs to the selected firm.
    if (o.Id == 0)
        o.FirmaId = DataWspolne ? DataWspolne->Firma().Id : 0;
    if (o.Id != 0)
        m_kontroler.Aktualizuj(m_baza, &o);
    else
        m_kontroler.Dodaj(m_baza, &o);
    m_okres = o;
}
