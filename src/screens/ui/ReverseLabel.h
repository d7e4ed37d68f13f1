#pragma once
// The red "Port open" reverse-alarm label both measurement screens carry.
class QLabel;
class QWidget;

QLabel* makeReverseLabel(QWidget* parent);
