#pragma once
#include "data/Table.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Database;
class SqlRunner;
struct AppState;

// The data module: owns one Table per use of a table, each named as the
// product names it, with its order, master link and persistent field
// settings. Business rules attach to the tables' events (for example
// dm.SaleSTable->addHook(Table::Event::BeforeInsert, ...)); each subsystem
// attaches its own from its folder (RuleRegistry.h) when the module is
// built. The module knows the tables, not the subsystems.
//
// Widget-free, in the core library: the CLI and the tests run every rule
// through it without a window.
class TDbForm : public QObject {
    Q_OBJECT
public:
    TDbForm(Database &db, SqlRunner &sql, AppState &state, QObject *parent = nullptr);

    Database &database() const { return m_db; }
    SqlRunner &sqlRunner() const { return m_sql; }
    AppState &appState() const { return m_state; }

    // Where an object's table lives.
    enum class Place { Shared, Year, Work, RunTime };
    struct Binding {
        QString object;
        QString table;    // catalogue name; empty for TmbTb
        Place place;
    };
    static const QList<Binding> &bindings();

    // Shared and working objects to their tables in the bound data directory.
    void bindShared();
    // Year objects to the tables of `year`.
    void bindYear(int year);
    // Closes every object (details first); false when a BeforeClose hook
    // refused for one of them (the others are closed all the same).
    bool closeAll();

    // The objects a subsystem keeps beside the tables (its rules, say), one
    // per class, found again by class: DocumentRules::of(dm). Owned by the
    // module.
    template <class T>
    T *extension() const
    {
        return static_cast<T *>(m_extensions.value(&T::staticMetaObject));
    }
    void addExtension(const QMetaObject &type, QObject *object);

    Table *table(const QString &objectName) const;
    QList<Table *> tables() const { return m_tables; }

    // The sales-side header source: the four line objects follow InvoiceNo
    // of whichever header table is current behind it.
    Table *SaleSDS() const { return m_saleSDS; }
    void setSaleSDS(Table *header);

    // The money display format (",0.00;;0" or ",0.000;;0") given at start-up
    // to the amount fields of every object.
    void applyAmountFormat(const QString &format);

    // Exit clean-up: empties the working tables and deletes every picture of
    // BarTable. Failing statements go to the diagnostic log only.
    void EmptyWorkingTables();

    // The table objects, under the names the rules and screens use.
    Table *CodeTable = nullptr;
    Table *Code2Table = nullptr;
    Table *NameSTable = nullptr;
    Table *NameSTable1 = nullptr;
    Table *AddressTable = nullptr;
    Table *PayOptTB = nullptr;
    Table *SaleSTable = nullptr;
    Table *ThSTB = nullptr;
    Table *SaleOneTable = nullptr;
    Table *SaleOneTable1 = nullptr;
    Table *PriceSTable = nullptr;
    Table *PriceOneTable = nullptr;
    Table *BToUsSTable = nullptr;
    Table *ThTTb = nullptr;
    Table *BToUsOneTable = nullptr;
    Table *BFromUsSTable = nullptr;
    Table *ThFTB = nullptr;
    Table *BFromUsOneTable = nullptr;
    Table *InvoiceSTable = nullptr;
    Table *ThITB = nullptr;
    Table *InvoiceOneTable = nullptr;
    Table *InvoiceOneTable1 = nullptr;
    Table *PayTable = nullptr;
    Table *ThPTb = nullptr;
    Table *CreditTable = nullptr;
    Table *ThCTB = nullptr;
    Table *OldTable = nullptr;
    Table *ThOTB = nullptr;
    Table *EmpSTable = nullptr;
    Table *FGoodTB = nullptr;
    Table *IndTb = nullptr;
    Table *IndInTb = nullptr;
    Table *IndOutTb = nullptr;
    Table *ThemaOneTable = nullptr;
    Table *CashOneTable = nullptr;
    Table *Th1Tb = nullptr;
    Table *ThETB = nullptr;
    Table *PrintTable = nullptr;
    Table *BarTable = nullptr;
    Table *DelNoTb = nullptr;
    Table *Th1TbSQL = nullptr;
    Table *MnthsChartTB = nullptr;
    Table *ThemaOnePrTb = nullptr;
    Table *Table1 = nullptr;
    Table *TmbTb = nullptr;

private:
    void createObjects();
    void setOrders();
    void setLinks();
    void setFieldSettings();

    Database &m_db;
    SqlRunner &m_sql;
    AppState &m_state;
    QList<Table *> m_tables;
    // By name as declared and in lower case: screens look tables up by name
    // on every tab switch.
    QHash<QString, Table *> m_byName;
    Table *m_saleSDS = nullptr;
    QHash<const QMetaObject *, QObject *> m_extensions;
};
