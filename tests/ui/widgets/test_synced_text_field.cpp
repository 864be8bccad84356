/*
 * Checks how a text field settles what the user types against the values its caller passes to
 * setValue(), and that input hints leave typed text alone. Qt Test builds one theme for the run,
 * then a fresh window for each data row, holding the field under test and a plain line edit. Tests
 * type through simulated key presses and move the focus to the plain edit when the field must lose
 * it, since the outcome of setValue() depends on focus. The results are read back from text(), the
 * textEdited signal and the inner line edit.
 */
#include "ui/theme/app_theme.h"
#include "ui/widgets/synced_text_field.h"
#include "support/test_main.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

class SyncedTextFieldTest : public QObject {
    Q_OBJECT

    std::optional<AppTheme> m_theme;
    // Owns both widgets below as their parent, so the raw pointers are valid only from init()
    // until cleanup().
    std::unique_ptr<QWidget> m_window;
    SyncedTextField *m_field = nullptr;
    QLineEdit *m_other = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // Must be filled before the first init(), which dereferences the optional.
        m_theme = AppTheme::light();
        m_theme->apply(*qApp);
    }

    // Runs before each data row, so every row starts from the text "1" and none sees an earlier
    // row's typing.
    void init()
    {
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        m_field = new SyncedTextField(*m_theme, QStringLiteral("Qty"), QStringLiteral("1"), m_window.get());
        layout->addWidget(m_field);
        m_other = new QLineEdit(m_window.get());
        layout->addWidget(m_other);
        m_window->show();
        m_window->activateWindow();
        // Key focus needs an active window; without this wait the focus checks in the tests could
        // time out.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    // The user types `typed`; the caller then hands in `value` with or without the focus on the
    // field. A value never overwrites what is being typed, nor a text meaning the same number.
    void takingValues_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("focused keeps a trailing point") << true << QStringLiteral("1.") << QStringLiteral("5")
                                                        << QStringLiteral("1.");
        QTest::newRow("focused keeps an empty text") << true << QString() << QStringLiteral("0") << QString();
        QTest::newRow("1. against 1.0") << false << QStringLiteral("1.") << QStringLiteral("1.0")
                                        << QStringLiteral("1.");
        QTest::newRow("1.50 against 1.5") << false << QStringLiteral("1.50") << QStringLiteral("1.5")
                                          << QStringLiteral("1.50");
        // Empty text does not count as zero, so "0" replaces it once the focus is elsewhere.
        QTest::newRow("empty against 0") << false << QString() << QStringLiteral("0") << QStringLiteral("0");
        // The grouped text is not taken as the number 1000, so it gives way to the plain form.
        QTest::newRow("grouped 1,000 against 1000") << false << QStringLiteral("1,000") << QStringLiteral("1000")
                                                    << QStringLiteral("1000");
        QTest::newRow("another number") << false << QStringLiteral("2") << QStringLiteral("3") << QStringLiteral("3");
        QTest::newRow("equal words") << false << QStringLiteral("GST") << QStringLiteral("GST") << QStringLiteral("GST");
        QTest::newRow("other words") << false << QStringLiteral("abc") << QStringLiteral("abd")
                                     << QStringLiteral("abd");
        // A word that fails to parse must not pass for 0, although a failed conversion in Qt
        // returns 0.
        QTest::newRow("word against a number") << false << QStringLiteral("x") << QStringLiteral("0")
                                               << QStringLiteral("0");
    }

    void takingValues()
    {
        QFETCH(bool, focused);
        QFETCH(QString, typed);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QLineEdit *edit = m_field->lineEdit();
        QSignalSpy edits(m_field, &SyncedTextField::textEdited);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        // Clears the initial "1" by key press because textEdited reports user edits only. In the
        // rows that type nothing, this is the one edit the spy can record.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        QCOMPARE(m_field->text(), typed);
        QVERIFY(!edits.isEmpty());
        QCOMPARE(edits.last().first().toString(), typed);
        if (!focused) {
            m_other->setFocus();
            QTRY_VERIFY(!edit->hasFocus());
        }
        edit->setSelection(0, int(typed.size()));
        // Typing leaves the caret at the end, so it is moved to the start first. Otherwise "2"
        // replaced by "3" would find the caret at 1 even if setValue() never placed it.
        edit->setCursorPosition(0);
        const qsizetype editsBefore = edits.count();

        m_field->setValue(value);

        QCOMPARE(m_field->text(), shown);
        // A value from the caller is not a user edit and must not come back as textEdited.
        QCOMPARE(edits.count(), editsBefore);
        if (shown != typed) {
            QCOMPARE(edit->cursorPosition(), int(shown.size()));
            QVERIFY(!edit->hasSelectedText());
        }
    }

    // A value that arrived during typing is taken at the caller's next value after the focus left.
    void valueAfterFocusLeaves()
    {
        QLineEdit *edit = m_field->lineEdit();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, QStringLiteral("5"));
        m_field->setValue(QStringLiteral("7"));
        // The "5" lands after the initial "1", and the 7 is ignored while the field has focus.
        QCOMPARE(m_field->text(), QStringLiteral("15"));
        m_other->setFocus();
        QTRY_VERIFY(!edit->hasFocus());
        // Losing the focus does not apply the ignored 7 by itself; the caller has to pass it
        // again.
        QCOMPARE(m_field->text(), QStringLiteral("15"));
        m_field->setValue(QStringLiteral("7"));
        QCOMPARE(m_field->text(), QStringLiteral("7"));
    }

    // Keyboard kinds and capitalisation are hints only: the typed text stays as typed.
    void hintsNeverChangeText_data()
    {
        // The enums travel as plain ints and are cast back in the test, so they need no metatype
        // of their own.
        QTest::addColumn<int>("keyboard");
        QTest::addColumn<int>("capitalization");
        QTest::addColumn<int>("hint");
        QTest::newRow("decimal") << int(SyncedTextField::Keyboard::Decimal)
                                 << int(SyncedTextField::Capitalization::None) << int(Qt::ImhFormattedNumbersOnly);
        QTest::newRow("phone") << int(SyncedTextField::Keyboard::Phone) << int(SyncedTextField::Capitalization::None)
                               << int(Qt::ImhDialableCharactersOnly);
        QTest::newRow("all characters") << int(SyncedTextField::Keyboard::Text)
                                        << int(SyncedTextField::Capitalization::Characters)
                                        << int(Qt::ImhPreferUppercase);
    }

    void hintsNeverChangeText()
    {
        QFETCH(int, keyboard);
        QFETCH(int, capitalization);
        QFETCH(int, hint);
        m_field->setKeyboard(SyncedTextField::Keyboard(keyboard));
        m_field->setCapitalization(SyncedTextField::Capitalization(capitalization));
        QLineEdit *edit = m_field->lineEdit();
        QVERIFY(edit->inputMethodHints().testFlag(Qt::InputMethodHint(hint)));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->clear();
        // Letters and a hyphen would expose a filter behind the decimal or phone keyboard, and the
        // lower case would expose forced capitals, which would give "27AA-X".
        QTest::keyClicks(edit, QStringLiteral("27aa-x"));
        QCOMPARE(m_field->text(), QStringLiteral("27aa-x"));
    }
};

TESSALY_TEST(SyncedTextFieldTest)
#include "test_synced_text_field.moc"
