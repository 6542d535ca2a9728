// The launcher's dialogs: login (133), user properties (135), change of
// access code (137), new object (134), card properties (131), program
// properties (138), change icon (132), card order (144) and the About box
// (100), with the icon button. Each control's object name carries its number
// ("ctl1004"), each dialog's its own ("dlg133").
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QPixmap>

#include <cstdint>

#include "launcher/cards/framework.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vx::launcher {

// The built-in images: logo 136, login picture 162, toolbars 163 and 164,
// product bar 165 (a null pixmap when one cannot be made).
QPixmap BuiltInImage(int id);
// Image `index` of a toolbar strip (163, 164 or 165).
QPixmap ToolbarImage(int bar, int index);

// An owner-drawn button showing a program's icon in a black frame with a
// two-pixel shadow; without an icon it shows the application's icon.
class CIconButton : public QAbstractButton {
 public:
  explicit CIconButton(QWidget* parent = nullptr);
  void SetIcon(const QPixmap& icon) { m_icon = icon; update(); }
  const QPixmap& Icon() const { return m_icon; }
  void SetFallback(const QPixmap& icon) { m_fallback = icon; }
  void SizeToIcon();
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QPixmap m_icon, m_fallback;
};

class CLoginDlg : public QDialog {
 public:
  CLoginDlg(const QStringList& names, Help* help, QString helpFile, QWidget* parent = nullptr);
  QString Name() const;
  QString Password() const;
  void ClearCode();

 private:
  QComboBox* m_cbName;
  QLineEdit* m_password;
};

class CUserPropDlg : public QDialog {
 public:
  CUserPropDlg(const QStringList& values, Help* help, QString helpFile, QWidget* parent = nullptr);
  QStringList Values() const;

 private:
  std::vector<QLineEdit*> m_edits;
};

class CAccessCodeDlg : public QDialog {
 public:
  CAccessCodeDlg(const QString& user, Help* help, QString helpFile, QWidget* parent = nullptr);
  QString OldCode() const;
  QString NewCode() const;
  QString ConfirmCode() const;
  void ClearCodes();

 private:
  QLineEdit *m_old, *m_new, *m_confirm;
};

class CNewObjectDlg : public QDialog {
 public:
  CNewObjectDlg(Help* help, QString helpFile, QWidget* parent = nullptr);
  int Choice() const;  // 0 program, 1 card

 private:
  QRadioButton *m_program, *m_card;
};

class CCardPropDlg : public QDialog {
 public:
  CCardPropDlg(const CardProperties& props, const UiServices& ui, QString helpFile, QWidget* parent = nullptr);
  CardProperties Properties() const;

 private:
  void ShowColours();
  QLineEdit *m_title, *m_tabSample, *m_pageSample;
  QPushButton* m_ok;
  QColor m_colorTitle, m_colorPage;
};

// The values of a program item as the dialog edits them.
struct ProgramProps {
  QString commandLine, description, workingDirectory, parameter, iconFile;
  std::uint16_t iconNumber = 0;
  int b16Bit = 0, separateMemory = 1;
};

class CProgramPropDlg : public QDialog {
 public:
  CProgramPropDlg(const ProgramProps& props, LauncherServices& services, const UiServices& ui,
                  QString helpFile, QString systemDir, QWidget* parent = nullptr);
  // The values of the controls.
  ProgramProps Props() const;
  // Browses for the program (1002).
  void Browse();
  // Changes the icon (1010).
  void ChangeIcon();
  // Runs the dialog through the runner with the closing checks; returns the
  // result (QDialog::Accepted for OK).
  int DoModal();

 private:
  void ShowProps();
  void EnableButtons();
  void ExtractIcon();
  LauncherServices& m_services;
  UiServices m_ui;
  QString m_systemDir;
  ProgramProps m_props;
  QLineEdit *m_commandLine, *m_description, *m_workingDirectory, *m_parameter;
  QCheckBox* m_separateMemory;
  CIconButton* m_btnIcon;
  QPushButton *m_ok, *m_changeIcon;
};

class CChangeIconDlg : public QDialog {
 public:
  CChangeIconDlg(const QString& file, std::uint16_t icon, IconProvider* icons, const UiServices& ui,
                 Prompter* prompter, QString helpFile, QString systemDir, QWidget* parent = nullptr);
  QString FileName() const;
  std::uint16_t IconIndex() const { return m_nIcon; }
  void FillIcons();
  void accept() override;

 private:
  IconProvider* m_icons;
  Prompter* m_prompter;
  QString m_systemDir, m_source;
  QLineEdit* m_fileName;
  QListWidget* m_list;
  std::uint16_t m_nIcon;
};

class CCardOrderDlg : public QDialog {
 public:
  CCardOrderDlg(const QStringList& titles, Help* help, QString helpFile, QWidget* parent = nullptr);
  QStringList Titles() const;
  bool Changed() const { return m_bChanged; }
  void Move(bool up);

 private:
  void UpdateButtons();
  QListWidget* m_listCards;
  QPushButton *m_up, *m_down;
  bool m_bChanged = false;
};

class CAboutDlg : public QDialog {
 public:
  CAboutDlg(int major, int minor, const QString& years, QWidget* parent = nullptr);
  // "<n> KB" and "<n> KB Frei" from byte counts; a negative free count cannot be queried.
  static QString MemoryText(std::uint64_t totalBytes);
  static QString DiskText(std::int64_t freeBytes);

 protected:
  void mousePressEvent(QMouseEvent*) override;
};

}  // namespace vx::launcher
