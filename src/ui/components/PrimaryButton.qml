import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// The filled button in the theme's primary colour; its label is its accessible name.
Button {
    id: button
    highlighted: true
    Material.accent: Theme.primaryFill
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()
}
