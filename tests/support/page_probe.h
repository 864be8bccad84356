#pragma once

#include <QAccessible>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

// Reads what a document page shows, by the object names of its parts. Set page once the page is
// open.
struct PageProbe {
    QWidget *page = nullptr;

    template <typename T = QWidget>
    T *child(const QString &name) const
    {
        return page->findChild<T *>(name);
    }

    bool shown(const QString &name) const
    {
        QWidget *widget = child(name);
        return widget && widget->isVisibleTo(page);
    }

    QString text(const QString &name) const
    {
        auto *label = child<QLabel>(name);
        return label ? label->text() : QString();
    }

    // The texts of every label of that name, in order.
    QStringList texts(const QString &name) const
    {
        QStringList out;
        for (QLabel *label : page->findChildren<QLabel *>(name))
            out << label->text();
        return out;
    }

    // The label and amount of each total line from the one labelled first on, in order.
    QStringList summaryFrom(const QString &first) const
    {
        QStringList out;
        const QString prefix = QStringLiteral("summary:");
        for (QWidget *row : page->findChildren<QWidget *>()) {
            if (!row->objectName().startsWith(prefix))
                continue;
            const QString label = row->objectName().mid(prefix.size());
            if (out.isEmpty() && label != first)
                continue;
            out << label << row->findChild<QLabel *>(QStringLiteral("summaryAmount"))->text();
        }
        return out;
    }

    // Why the named actions are not offered as a document that cannot change (locked) wants: each
    // shown, disabled exactly when locked, and heard with reason as its description then (and
    // without it otherwise). Empty when they are.
    QString lockedActionsFault(const QStringList &names, bool locked, const QString &reason) const
    {
        for (const QString &name : names) {
            QWidget *action = child(name);
            if (!action || !action->isVisibleTo(page))
                return name + QStringLiteral(" is not shown");
            if (action->isEnabled() == locked)
                return name + (locked ? QStringLiteral(" is enabled") : QStringLiteral(" is disabled"));
            const QString description = QAccessible::queryAccessibleInterface(action)->text(QAccessible::Description);
            if (locked != description.contains(reason) || (!locked && description.contains(QStringLiteral("returns"))))
                return name + QStringLiteral(" is described as \"") + description + QLatin1Char('"');
        }
        return {};
    }

    // The amount of a total line, or empty when the line is not there.
    QString summary(const QString &label) const
    {
        QWidget *row = child(QStringLiteral("summary:") + label);
        return row ? row->findChild<QLabel *>(QStringLiteral("summaryAmount"))->text() : QString();
    }
};
