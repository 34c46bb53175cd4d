import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtWebEngine
import Quillbrook

// A web page in a sheet over the current screen with a "Close" button (the macOS form of the
// embedded web views): JavaScript on, the mobile user agent. Its events only reach the debug log.
Popup {
    id: sheet
    objectName: "webViewSheet"
    property url address
    parent: Overlay.overlay
    modal: true
    focus: true
    width: parent ? parent.width * 0.9 : 800
    height: parent ? parent.height * 0.9 : 600
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onOpened: console.debug("Webview Opened")
    onClosed: console.debug("Webview Closed")

    background: Rectangle { color: Theme.surface; radius: 12 }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Button {
            objectName: "webViewSheetClose"
            Layout.alignment: Qt.AlignRight
            flat: true
            text: qsTr("Close")
            focus: true
            onClicked: sheet.close()
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: clicked()
        }
        GuardedWebView {
            objectName: "webViewSheetView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            address: sheet.address
            settings.javascriptEnabled: true
            // A profile of its own: the mobile user agent stays with the sheet.
            profile: WebEngineProfile { httpUserAgent: "Mozilla/5.0 (iPhone; CPU iPhone OS 14_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/14.0 Mobile/15E148 Safari/604.1" }
            onLoadingChanged: function(request) {
                if (request.status === WebEngineView.LoadStartedStatus)
                    console.debug("Page started")
                else if (request.status === WebEngineView.LoadSucceededStatus)
                    console.debug("Page finished")
                else if (request.status === WebEngineView.LoadFailedStatus)
                    console.debug("Error: " + request.errorCode + " " + request.errorDomain + " " + request.errorString)
            }
            Accessible.name: qsTr("Web page")
        }
    }
}
