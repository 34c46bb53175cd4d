import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// The filled button in the theme's primary colour; its label is its accessible name.
Button {
    id: button
    highlighted: true
    Material.accent: Theme.primaryFill
    // The label in the colour that reads on the fill (the style takes it from the foreground);
    // disabled, the style's own.
    Material.foreground: enabled ? Theme.onPrimaryFill : undefined
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()
}
