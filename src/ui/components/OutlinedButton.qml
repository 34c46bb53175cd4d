import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// A button drawn as an outline in the theme's primary colour; its label is its accessible name.
Button {
    id: button
    flat: true
    Material.foreground: Theme.accent
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        radius: 4
        color: "transparent"
        border.width: 1
        border.color: Theme.accent
    }
}
