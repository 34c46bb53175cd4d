import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Quillbrook

// The frame of a content row in a chapter: a thin top divider, a round badge of the kind's
// colour holding its mark (the default content), the title, a smaller line under it, and a
// spinner at the right end while `busy`, and the row's own `actions` before it. The row's `text`
// is the title.
// The bare delegate, not the styled one (FocusableItemDelegate): the row draws its own background
// and content, and the style's bindings (sizes, icon, ripple colours) cost every row created.
T.ItemDelegate {
    id: row
    property color badgeColor
    default property alias badge: badgeArea.data
    property alias actions: actionArea.data
    property string subtitle
    property color subtitleColor: Theme.onSurfaceVariant
    property bool busy: false
    // What the spinner says to a screen reader, and the names tests find the parts by.
    property string busyText: qsTr("Opening")
    property string subtitleName: "contentSubtitle"
    property string spinnerName: "contentSpinner"
    height: 64
    padding: 0
    hoverEnabled: true
    // As FocusableItemDelegate: reached with Tab, pressed with Enter as well as Space.
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()
    Accessible.role: Accessible.Button
    Accessible.name: subtitle.trim() === "" ? text : text + ", " + subtitle.trim()
    Accessible.onPressAction: clicked()

    background: Rectangle {
        color: row.hovered ? Theme.secondaryContainer : "transparent"
        Rectangle { width: parent.width; height: 1; color: Theme.outlineVariant; opacity: 0.4 }
    }
    contentItem: Item {}

    Rectangle {
        id: badgeArea
        x: 40
        anchors.verticalCenter: parent.verticalCenter
        width: 32; height: 32; radius: 16
        color: row.badgeColor
        Accessible.ignored: true
    }
    // The title and the line under it, centred as a pair; anchored rather than a Column, which
    // would lay itself out in a polish pass of its own for every row created.
    Item {
        anchors.left: badgeArea.right; anchors.leftMargin: 12
        anchors.right: actionArea.left; anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        height: subtitleLabel.visible ? subtitleLabel.y + subtitleLabel.height : titleLabel.height
        // A bare Label (the styled one binds colours of its own) showing the title as plain text.
        T.Label {
            id: titleLabel
            width: parent.width
            text: row.text
            textFormat: Text.PlainText
            font.pixelSize: 14
            elide: Text.ElideRight
            color: Theme.onBackground
        }
        // A plain Text in the row's font, not a styled Label: the row's own line, never markup.
        Text {
            id: subtitleLabel
            objectName: row.subtitleName
            y: titleLabel.height + 2
            width: parent.width
            visible: text !== ""
            text: row.subtitle
            textFormat: Text.PlainText
            font.family: row.font.family
            font.pixelSize: 12
            color: row.subtitleColor
            elide: Text.ElideRight
        }
    }
    Row {
        id: actionArea
        anchors.right: spinner.visible ? spinner.left : parent.right
        anchors.verticalCenter: parent.verticalCenter
    }
    // The indicator is made only while it turns: a chapter may hold thousands of rows.
    Item {
        id: spinner
        objectName: row.spinnerName
        anchors.right: parent.right; anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 24; height: 24
        visible: row.busy
        Accessible.role: Accessible.Indicator
        Accessible.name: row.busyText
        Loader {
            anchors.fill: parent
            active: row.busy
            sourceComponent: BusyIndicator {
                running: true
                Material.accent: Theme.accent
                Accessible.ignored: true
            }
        }
    }
}
