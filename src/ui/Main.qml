import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

ApplicationWindow {
    id: window
    width: 1100
    height: 760
    visible: true
    title: MyApp.title
    font.family: Theme.fontFamily

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.secondaryAccent
    Material.background: Theme.background
    Material.foreground: Theme.onBackground

    StackView {
        id: stack
        anchors.fill: parent
        focus: true
    }

    Connections {
        target: Navigator
        function onPushRequested(page, properties) { stack.push(page, properties) }
        function onReplaceAllRequested(page, properties) { stack.clear(); stack.push(page, properties, StackView.Immediate) }
        function onPopRequested() { stack.pop() }
    }

    Toaster {
        anchors.fill: parent
        z: 1000
    }

    // Beside the popups' layer and above it, so that a focused control of a dialog or a sheet is
    // ringed too.
    FocusRing {
        parent: window.Overlay.overlay.parent
        z: window.Overlay.overlay.z + 1
    }

    Component.onCompleted: MyApp.start()
}
