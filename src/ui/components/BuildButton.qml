import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// The full-width "Verify" button of the code panels.
Button {
    id: button
    text: "Verify"
    highlighted: true
    Material.accent: Theme.primary
    Material.foreground: Theme.onPrimary
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()
}
