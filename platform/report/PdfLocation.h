#pragma once

#include <QString>

class QPrintDialog;
class QPrinter;

// Where a report's PDF file is proposed ("Zapisz jako PDF", the print
// dialog's print to file): in the folder where a PDF was last written during
// this run, else in the user's documents folder (the home folder when that
// does not exist), named after the report's title.
namespace PdfLocation {

// The file proposed for a report of the title.
QString proposedFile(const QString &title);

// The folder of a PDF file just written becomes the one proposed.
void remember(const QString &fileName);
// Forgets that folder, as a new run starts.
void forget();

// The name a PDF file gets: `fileName`, with ".pdf" added unless it ends so
// (in any case).
QString withSuffix(const QString &fileName);

// Makes the print dialog's question before it prints over a file (print to
// a file) be about the file it writes: Qt's dialog looks for a relative name
// typed into its field in the working folder, but writes it in the home
// folder. When its print button is pressed, the field is given the full
// name of the file that will be written, before the dialog looks.
void askAboutTheFileWritten(QPrintDialog &dialog);

// Puts the proposed file into the printer, where its print dialog shows it
// for printing to a file; the printer's output format stays as it is, so a
// real printer stays the one chosen (the dialog forgets the file for it).
void propose(QPrinter &printer, const QString &title);

} // namespace PdfLocation
