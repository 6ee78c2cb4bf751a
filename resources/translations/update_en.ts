<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>UpdateClass</name>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>check update package</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>update package</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>make update plist </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>about</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>about us...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Md5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Update</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to save the file %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>login...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>downloading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>closing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough free space for the file %1: the installation&apos;s disk has %2 free, and %3 of it must stay free.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close error: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Module already new version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open file %1 error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>parse file failed at line row and column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>document is null!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The package list is not signed by the publisher.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The package list is refused: its entry &quot;%1&quot; names no file of the installation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The FTP setting &quot;%1&quot; is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The FTP password &quot;%1&quot; is missing from the secret store.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File [%1] does not match the package list, nothing was updated.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File [%1] cannot be put in place, nothing was updated.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File [%1] cannot be put in place, and these files replaced before it could not be put back:
%2
The updater tries again when it starts next.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An interrupted update could not be finished, and no file is replaced until it is: its record %1 cannot be used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An interrupted update could not be finished, and no file is replaced until it is. These files could not be put back:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, whose old copy is kept as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, which the update added and which could not be removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, whose old copy %2 is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 is not a folder of the installation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another updater is working on this installation. This updater changes nothing in it until that one is closed; then check again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The updater cannot lock the installation and changes nothing in it: %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File [%1] update error! Update failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All file Update succeed, please affirm update by enter check again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dlgMakePlist</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Md5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dlgMakePlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to use update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Open select file </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Attention: Please select the path of the program file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File %1 left out: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verifying %1 on the server...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File %1 changed after Make, upload stopped. Please make the package again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 is not a folder of the installation, nothing was made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 is not a folder of the installation, nothing was uploaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File %1 is larger than the %2 bytes a client may download, nothing was made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all file (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whether to delete the line?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whether to delete all line?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No files, cann&apos;t make.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The signing key &quot;%1&quot; is missing from the secret store, nothing was made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder %1 create failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1 failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create %1 failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update package contents make failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Have not need to be update package.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update package make succeed, can upload.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found RemotePlist [%1].</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write %1, %2 failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open file %1 error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>parse file failed at line row and column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>document is null!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The FTP password &quot;%1&quot; is missing from the secret store.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The FTP setting &quot;%1&quot; is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t readonly open file %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>login...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>uploading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>closing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close error: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close succeed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dlgPasswd</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No maker password is set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password error! Please input again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dlgAbout</name>
    <message>
        <source>dlgAbout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Author:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Morwick engineering team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1.0.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Version Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> &gt; Update application and other software package.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> &gt; Remote update package and package list manange.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> &gt; Chinese and English switch.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dlgSetting</name>
    <message>
        <source>Simplified Chinese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English American</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>passwdLineEdit</name>
    <message>
        <source>please input password...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FtpAccount</name>
    <message>
        <source>The FTP password &quot;%1&quot; is missing from the secret store.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The FTP setting &quot;%1&quot; is missing.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QFtp</name>
    <message>
        <source>Connecting to host failed: timed out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting to host failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid character in the command&apos;s argument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading file failed: the local file is not open for writing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading file failed: the local file is not open for reading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The remote file name must be a bare file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The FTP client could not be set up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid host name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The FTP client could not start the command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading file failed: %1 is larger than the %2 bytes allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading file failed: the local file could not be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading file failed: the local file could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changing folder failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading file failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading file failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP command failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
