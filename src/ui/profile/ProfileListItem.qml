import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbrook

// One row of the profile menu: a rounded, outlined row with its icon, its label and, when
// `showChevron`, a chevron at the end.
AbstractButton {
    id: row
    property string glyph
    property string title
    property bool showChevron: true
    signal pressedRow()
    implicitHeight: 56
    implicitWidth: 320
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: row.pressedRow()
    onClicked: row.pressedRow()
    Keys.onReturnPressed: row.pressedRow()
    Keys.onEnterPressed: row.pressedRow()

    background: Rectangle {
        radius: 12
        color: row.down ? Theme.surfaceVariant : Theme.surface
        border.width: 1
        border.color: Theme.outlineVariant
    }
    contentItem: RowLayout {
        spacing: 14
        Label {
            Layout.leftMargin: 16
            Layout.preferredWidth: 24
            horizontalAlignment: Text.AlignHCenter
            text: row.glyph
            font.pixelSize: 20
            color: Theme.accent
            Accessible.ignored: true
        }
        PlainLabel {
            Layout.fillWidth: true
            text: row.title
            font.pixelSize: 16
            color: Theme.onSurface
            elide: Text.ElideRight
        }
        Label {
            visible: row.showChevron
            Layout.rightMargin: 16
            text: "\u203A"
            font.pixelSize: 26
            color: Theme.onSurface
            Accessible.ignored: true
        }
    }
}
