#pragma once

#include <QString>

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

// Puts the proposed file into the printer, where its print dialog shows it
// for printing to a file; the printer's output format stays as it is, so a
// real printer stays the one chosen (the dialog forgets the file for it).
void propose(QPrinter &printer, const QString &title);

} // namespace PdfLocation
