#pragma once
#include "app/Session.h"
#include "cli/CliCommand.h"
#include "data/DataModule.h"
#include "documents/DocumentRules.h"

#include <memory>
#include <optional>

// The books of a data directory opened as start-up opens them, with the
// data module and its rules: the document commands drive the same table
// objects as the screens.
struct CliBooks {
    AppState state;
    Session session{state};
    std::unique_ptr<TDbForm> dm;

    // Binds --data and the year of the command (and the change marks of
    // that year); false with a message on ctx.err.
    bool open(CliContext &ctx);
    DocumentRules &rules() const { return DocumentRules::of(*dm); }
    // An amount as the commands print it: fixed, DecimalCount decimals,
    // no separators.
    QString amount(double v) const;
    // A message in the interface language of the options.
    QString text(const QString &english, const QString &arabic) const { return state.MyArabic ? arabic : english; }
    // The failure the rules or a table left behind, in the interface language.
    QString failureText(const Table *t = nullptr) const;
    // After a refused command: what is still being edited is dropped, so
    // that closing the tables stores nothing of it.
    void dropEdits();
};

// One document line of the command line: CODE, CODE:QTY or CODE:QTY:RATE.
struct CliLine {
    QString code;
    std::optional<double> quantity;
    std::optional<double> rate;
};
std::optional<CliLine> parseCliLine(const QString &text);
// Every argument left in ctx.args as a document line; the usage error for a
// bad one or for none at all, else 0.
int takeCliLines(CliContext &ctx, QList<CliLine> &lines);

// --kind of the document commands; nullopt for an unknown word.
std::optional<DocKind> parseDocKind(const QString &word, bool purchaseAllowed);

// Whether NUMBER can name a document of the kind: sales-side numbers are
// whole numbers, purchase invoice numbers any text.
bool isDocumentNumber(DocKind kind, const QString &number);

// One document as the commands name it: --kind K NUMBER [--company NAME].
struct CliDocument {
    DocKind kind = DocKind::Bill;
    QString number;
    std::optional<QString> company;
};
// Takes --kind, --company and the one NUMBER left in ctx.args; the usage
// error when they are missing or wrong, else 0.
int takeCliDocument(CliContext &ctx, CliDocument &doc);

// Opens the tables of the kind as its tab does (the tab made current, the
// Sale tab's kind chosen) and moves the header table to the document with
// the number (and supplier or customer). false with the message in the
// interface language in *why.
bool showDocument(CliBooks &books, DocKind kind, const QString &number, const std::optional<QString> &company,
                  QString *why);
bool showDocument(CliBooks &books, const CliDocument &doc, QString *why);
