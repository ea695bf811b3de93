/*
 * Turns every field of TVornadelSettings into a name and text pair. The VORNADEL_FIELD macro turns
 * a field's name into a string and hands the field's value to FieldList::add, where overload
 * resolution on the field's type picks the text form. take() then hands the finished list out. The
 * output order is the order of the calls below, so a new field needs its own line here, at its
 * place in the declaration order.
 */
#include "settings/SettingsFieldTexts.h"

#include "settings/TVornadelSettings.h"

namespace {

// Collects the pairs in call order; one add overload per field type decides how that type reads as
// text.
class FieldList {
public:
    void add(const char *name, const QString &text) { m_fields.append({QLatin1String(name), text}); }
    // Booleans become words, "true" or "false", not the 1 or 0 the settings file stores.
    void add(const char *name, bool value) { add(name, value ? QStringLiteral("true") : QStringLiteral("false")); }
    void add(const char *name, std::int32_t value) { add(name, QString::number(value)); }
    // Separate signed and unsigned overloads keep colours unsigned: 0xFFFFFFFF prints as
    // "4294967295", not "-1".
    void add(const char *name, std::uint32_t value) { add(name, QString::number(value)); }
    // Items are joined with bare commas, e.g. ["htm", "html"] gives "htm,html".
    void add(const char *name, const QStringList &list) { add(name, list.join(u',')); }
    void add(const char *name, const FontSpec &font)
    {
        // Five parts in the order name, charset, colour, size, style, e.g. "Tahoma,0,65535,11,0".
        add(name, QStringLiteral("%1,%2,%3,%4,%5")
                      .arg(font.name)
                      .arg(font.charSet)
                      .arg(font.color)
                      .arg(font.size)
                      .arg(font.style));
    }
    // Moves the list out instead of copying it; it is called once, after the last add.
    QList<std::pair<QString, QString>> take() { return std::move(m_fields); }

private:
    QList<std::pair<QString, QString>> m_fields;
};

}  // namespace

// #name turns the field's name into the text of the pair, so the listed name is always the member
// that was read.
#define VORNADEL_FIELD(name) fields.add(#name, settings.name)

QList<std::pair<QString, QString>> SettingsFieldTexts(const TVornadelSettings &settings)
{
    FieldList fields;
    VORNADEL_FIELD(JotFilePath);
    VORNADEL_FIELD(vHotkeyFailed);
    VORNADEL_FIELD(bUsingWinShiftJ);
    VORNADEL_FIELD(UserZDSFile);
    VORNADEL_FIELD(UserDataPath);
    VORNADEL_FIELD(AutoCompleteOffers);
    VORNADEL_FIELD(BringUpMod);
    VORNADEL_FIELD(BringUpKey);
    VORNADEL_FIELD(DefaultShowType);
    VORNADEL_FIELD(BringUpJotMod);
    VORNADEL_FIELD(BringUpJotKey);
    VORNADEL_FIELD(tcLastIPCheck);
    VORNADEL_FIELD(iCacheIPSeconds);
    VORNADEL_FIELD(bLockPosition);
    VORNADEL_FIELD(Color_Jot);
    VORNADEL_FIELD(Color_JotText);
    VORNADEL_FIELD(Color_MainDate);
    VORNADEL_FIELD(Color_MainTime);
    VORNADEL_FIELD(Color_MainMail);
    VORNADEL_FIELD(Color_Main);
    VORNADEL_FIELD(Color_Edit);
    VORNADEL_FIELD(Color_Flashing);
    VORNADEL_FIELD(Color_Clipboard);
    VORNADEL_FIELD(Color_Cuckoo);
    VORNADEL_FIELD(MainActiveOpacity);
    VORNADEL_FIELD(MainIdleOpacity);
    VORNADEL_FIELD(MainCornerRounding);
    VORNADEL_FIELD(MainLeft);
    VORNADEL_FIELD(MainTop);
    VORNADEL_FIELD(MainWidth);
    VORNADEL_FIELD(MainHeight);
    VORNADEL_FIELD(MainLeftMargin);
    VORNADEL_FIELD(CmdFont);
    VORNADEL_FIELD(JotFont);
    VORNADEL_FIELD(PrimaryMouseButton);
    VORNADEL_FIELD(iCommandsRunCount);
    VORNADEL_FIELD(iCuckooAdvanceWarningMinutes);
    VORNADEL_FIELD(bCuckooEnabled);
    VORNADEL_FIELD(bGrabWinQ);
    VORNADEL_FIELD(bGrabWinR);
    VORNADEL_FIELD(bGrabWinSpace);
    VORNADEL_FIELD(bNoMouseActivation);
    VORNADEL_FIELD(bStayOnTop);
    VORNADEL_FIELD(bAggressiveStayOnTop);
    VORNADEL_FIELD(bAggressiveShowWindow);
    VORNADEL_FIELD(bAutoStart);
    VORNADEL_FIELD(bAllowAltTab);
    VORNADEL_FIELD(bSaveVDLOnExit);
    VORNADEL_FIELD(bLimitCaseFolding);
    VORNADEL_FIELD(bShowTrayIcon);
    VORNADEL_FIELD(bChaseCursor);
    VORNADEL_FIELD(bAutoHide);
    VORNADEL_FIELD(bGhost);
    VORNADEL_FIELD(bCalendarShowWeekNum);
    VORNADEL_FIELD(iWeekAdjust);
    VORNADEL_FIELD(UseUTF8);
    VORNADEL_FIELD(slURLExts);
    VORNADEL_FIELD(TimeFormat);
    VORNADEL_FIELD(DateFormat);
    VORNADEL_FIELD(Frm_JotWidth);
    VORNADEL_FIELD(Frm_JotHeight);
    VORNADEL_FIELD(Frm_JotLeft);
    VORNADEL_FIELD(Frm_JotTop);
    VORNADEL_FIELD(Frm_SetupWidth);
    VORNADEL_FIELD(Frm_SetupHeight);
    VORNADEL_FIELD(Frm_SetupLeft);
    VORNADEL_FIELD(Frm_SetupTop);
    VORNADEL_FIELD(Frm_ParametersLeft);
    VORNADEL_FIELD(Frm_ParametersTop);
    VORNADEL_FIELD(Frm_ParametersWidth);
    return fields.take();
}
