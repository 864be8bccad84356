#pragma once

#include <QList>
#include <QSet>
#include <QWidget>
#include <qcorotask.h>

class AppTheme;
class FlowLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RemovableChip;
class SectionCard;
class StoreSession;
class TaxController;
class TaxRuleTile;
class WidgetRowKeys;

// The store's tax groups and GST rules: a "Tax" card with a spinner until the first lists arrive,
// then the "Tax groups" card (chips) and the "Tax rules" card (one row per rule, the controller's
// error). Adding and deleting are offered to members who manage the settings; a deletion asks
// first, since a rule gone changes the tax of every later bill.
class TaxSection : public QWidget {
    Q_OBJECT
public:
    TaxSection(const AppTheme &theme, const StoreSession &session, QWidget *parent = nullptr);

    TaxController *controller() const { return m_controller; }

private:
    QCoro::Task<> addRule();
    QCoro::Task<> addGroup();
    QCoro::Task<> deleteRule(QString ruleId, QString title);
    QCoro::Task<> deleteGroup(QString groupId, QString name);
    QWidget *buildGroupsCard();
    QWidget *buildRulesCard();
    void refresh();
    bool canManage() const;

    const AppTheme &m_theme;
    const StoreSession &m_session;
    TaxController *m_controller;
    QSet<QString> m_deleting;

    SectionCard *m_loadingCard;
    QWidget *m_cards;
    QLabel *m_noGroups;
    QWidget *m_chipArea;
    FlowLayout *m_chips;
    QList<RemovableChip *> m_chipWidgets;
    QPushButton *m_addGroup;
    QLabel *m_error;
    QLabel *m_noRules;
    QVBoxLayout *m_tiles;
    QList<TaxRuleTile *> m_tileWidgets;
    WidgetRowKeys *m_chipKeys;
    WidgetRowKeys *m_tileKeys;
    QPushButton *m_addRule;
};
