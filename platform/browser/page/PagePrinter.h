// Printing a page: the desktop's print dialog, then the page printed to the chosen printer
// or file. Where no printer is set up, the dialog offers a PDF file, named after the page,
// in the user's Downloads folder.
#pragma once

class QWebEngineView;

class PagePrinter {
  public:
    // Asks and prints; returns at once when the user cancels. One print at a time per view:
    // a request while one is running is dropped.
    static void Print(QWebEngineView* view);
    // Whether pages may print at all (the organisation's "printing"); when not, Print says so.
    static void SetAllowed(bool allowed);
};
