#pragma once
// Real message boxes behind ShowMessage: Portuguese buttons, the caption and
// icon each message names, '\r' as line break.
#include "frame/MessageSeam.h"

class QMessageBox;
class QWidget;

// Installs the handler at start-up; returns the previous one.
MessageHandler InstallMessageBoxes();

// The box the handler shows, built but not run (tests look at it).
QMessageBox *BuildMessageBox(const MessageRequest &request, QWidget *parent = nullptr);
// The button of the seam that a pressed box button stands for.
int MessageBoxResult(const QMessageBox &box, const MessageRequest &request);
