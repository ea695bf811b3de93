#pragma once

#include "engine/DynamicInputModel.h"

#include <QDialog>

class IDebugOutput;
class IScreenInfo;
class IUserNotifier;
class QComboBox;
class QKeyEvent;
class QLabel;
class VornadelContext;

// The Dynamic Input window: a small modal tool window captioned "Dynamic
// Input" that asks for the text of a "$I$" or "$W$" placeholder. It renders
// the engine's DynamicInputModel (prompt, history, Enter/Escape rules) and
// forwards its keys to it; the form sees every key before the combo box.
//
// Only an Enter pressed while the window is shown confirms it on release, so
// the Enter that launched the MagicWord (or its auto-repeat while held) never
// does. One instance, frm_Parameters, lives from the main window's creation
// until shutdown and is hidden between prompts. Its left, top and width are
// kept in Frm_ParametersLeft/Top/Width; it pulls itself back onto the screen.
// User-interface thread only.
class Tfrm_Parameters : public QDialog {
    Q_OBJECT
  public:
    struct Services {
        VornadelContext &context;
        IScreenInfo &screen;
        IDebugOutput &debug;
        IUserNotifier &notifier;
    };

    static constexpr int kDesignWidth = 283;
    static constexpr int kDesignHeight = 55;
    static constexpr int kFadeMs = 100;

    Tfrm_Parameters(Services services, QWidget *owner);

    // Shows the prompt the model was prepared with (BeginPrompt) modally;
    // true when the window closed with OK, the answer being
    // model.s_DynamicInput().
    bool Ask(DynamicInputModel &model);

    // Writes Left, Top and Width into the settings (or traces why not, once
    // they are released).
    void SavePosition();
    // Pulls the window back onto the desktop.
    void EnsureVisible();

    // Whether closing fades the window out (only visible with a compositor).
    void setFadeOnClose(bool fade) { m_fadeOnClose = fade; }

    QLabel *lblPrompt;
    QComboBox *c_Parameter;

  public slots:
    void done(int result) override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    bool handleKey(QKeyEvent *event);
    void onEnterDown(bool ctrlOrShiftHeld);
    void renderModel();
    void finish(int result);
    DynamicInputModel::Bounds bounds() const;
    void applyBounds(const DynamicInputModel::Bounds &bounds);

    Services m_services;
    DynamicInputModel *m_model = nullptr;
    bool m_closing = false;
    bool m_fadeOnClose = false;
};
