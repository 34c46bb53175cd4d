import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// A full-width sign-in choice of the landing screen: a logo or icon, then the label.
Button {
    id: button
    property url logo
    height: 52
    icon.source: logo
    icon.color: "transparent"
    icon.width: 24
    icon.height: 24
    display: AbstractButton.TextBesideIcon
    font.capitalization: Font.MixedCase
    Material.background: Theme.surface
    Material.foreground: Theme.onSurface
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()
}
