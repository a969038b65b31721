/*
 * Builds the contractor list window and opens it from the main window. The constructor keeps the
 * firm kind as text for the list filter and the contractor dialogs. Pokaz builds a new window on
 * every call, hands it to the main window and remembers it in KontrahenciForm.
 */
#include "documents/UKontrahenciForm.h"

#include "core/UMainForm.h"

#include <QGuiApplication>

QPointer<QWidget> KontrahenciForm;

TKontrahenciForm::TKontrahenciForm(TDataManager *ABaza, int ARodzaj, QWidget *parent)
    : TListaRejestruForm(ABaza, parent), RodzajFirma(QString::number(ARodzaj))
{
    setWindowTitle(QStringLiteral("Kontrahenci"));
    resize(936, 505);
    UstawInterfejs();
}

QList<QPair<QString, QString>> TKontrahenciForm::KolumnySzybkiegoFiltru() const
{
    return {{QStringLiteral("Wg.Nazwy"), QStringLiteral("firma_nazwa")},
            {QStringLiteral("Wg.Nipu"), QStringLiteral("firma_nip")}};
}

TKontrahenciForm *TKontrahenciForm::Pokaz(QWidget *, int ARodzaj, const QString &ATytul)
{
    // The wait cursor covers building and first loading the list.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto *okno = new TKontrahenciForm(MainForm->Baza(), ARodzaj);
    okno->setWindowTitle(ATytul);
    QGuiApplication::restoreOverrideCursor();
    MainForm->DodajOkno(okno);
    KontrahenciForm = okno;
    return okno;
}
