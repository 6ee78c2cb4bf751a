<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DlgAbout</name>
    <message>
        <source>About ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Author:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Morwick engineering team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version:</source>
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
        <source> &gt; Added: File drag and drop function.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> &gt; Optimization: The file is loaded, the progress has been completed, the file has not yet completed initial platform problem.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> History Version 1.0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> &gt; Fixed: When the new device DataTypesTemplate comparative lack of DAType, DOType, LNodeType problem.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> &gt; Fixed: the string &apos;&lt;&apos; and &apos;&gt;&apos;, &apos;&quot;&apos;, &apos;&amp;&apos; character escaping problems.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> &gt; Fixed: some modification operations to save the problem.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> &gt; Added: FCDA instantiation display function.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> History Version 1.0.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> &gt; SCD,ICD,CID,XML IEC61850 format file edit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> &gt; File semantic and DataTypeTemplate check.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> &gt; Import ICD file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> &gt; Unified format of the log output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> &gt; Chinese and English switch.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgCompareXml</name>
    <message>
        <source>Xml Compare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ICD -</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCD -</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgEmail</name>
    <message>
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questions or Suggestions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input your name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input your email address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you want to reply, please fill in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter questions or suggestions the content.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter your name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMTP connect failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send email failed, Please check the network is normal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send email succeed, Thank you for your support.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgPrefixName</name>
    <message>
        <source>DlgPrefixName</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prefix Name:</source>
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
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the content.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgProperty</name>
    <message>
        <source>Property Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Yellow is required </source>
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
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[%1] is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The item should be unique. The key fields: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Item %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DlgSetting</name>
    <message>
        <source>Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simplified Chinese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English American</source>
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
    <name>DlgXmlView</name>
    <message>
        <source>Xml View</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MenuLoader</name>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import ICD file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy %1 successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: Cut %1 successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really want to delete [%1] ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: Delete %1 successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: %1 move up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: %1 move down.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: Paste %1 successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t copy [%1] under [%2].</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: Insert %1 successfully.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QIpAddressEditItem</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not acceptable value.
Please input the value bewteen 0 with 255.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>SCL Schema file load succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCL Schema file load failed: %1 of %2 files read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]Check SubNetwork name = %1 type = %2 ......</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]Check IED name = %1 desc = %2 ......</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]|--Error: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]|--Error: %1(SubNetwork name = %2, ConnectedAP iedName = %3 apName = %4) the same.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]|--Error: %1(SubNetwork name = %2, ConnectedAP iedName = %3 apName = %4, GSE cbName = %5, ldInst = %6) the same.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]|--Error: %1(SubNetwork name = %2, ConnectedAP iedName = %3 apName = %4, SMV cbName = %5, ldInst = %6) the same.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ConnectedAP iedName = %1 is an invalid IED for reference!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ConnectedAP apName = %1 in %2 is an invalid accessPoint for reference!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address IP = %1 repetition! (SubNetwork name = %2, ConnectedAP iedName = %3, apName = %4) and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address MAC-Address = %1 repetition! (SubNetwork name = %2, ConnectedAP iedName = %3 apName = %4, GSE cbName = %5, ldInst = %6) and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address APPID = %1 repetition! (SubNetwork name = %2, ConnectedAP iedName = %3 apName = %4, SMV cbName = %5, ldInst = %6) and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]|--Warn : %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]|--Warn : %1 max no exist or non-numeric.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]|--Warn : %1 max Value less than 10 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5, ReportControl name = %6 confRev = %7 rptID = %8).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]|--Warn : %1 max Value less than 10.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IED name = %1 repetition! (IED name = %2, desc = %3) and (IED name = %4, desc = %5) the same</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]|--Error: %1 lnClass = %2,lnType = %3 inst = %4 is an invalid %5 for reference! (AccessPoint name = %6, LDevice inst = %7)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]|--Warn : %1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5 inst = %6, desc = %7) the same.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]|--Error: %1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5 inst = %6) %7.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]|--Error: %1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5 inst = %6, %7) %8.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]|--Warn : FCDA %1 repetition! (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5 inst = %6, DataSet = %7).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DataSet name = %1 repetition! (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5, desc = %6) and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FCDA&apos;s ldInst = %1 invalid reference! (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5, DataSet name = %6)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FCDA&apos;s lnClass = %1,lnInst = %2,prefix = %3 invalid reference! (AccessPoint name = %4, LDevice inst = %5, LN lnClass = %6 lnType = %7, DataSet name = %8)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5, DataSet name = %6)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExtRef&apos;s iedName = %1 invalid reference! (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExtRef&apos;s ldInst = %1 invalid reference! (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExtRef&apos;s lnClass = %1,lnInst = %2,prefix = %3 invalid reference! (AccessPoint name = %4, LDevice inst = %5, LN lnClass = %6 lnType = %7)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (AccessPoint name = %2, LDevice inst = %3, LN lnClass = %4 lnType = %5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExtRef&apos;s doName = %1 invalid reference!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FCDA&apos;s doName = %1 invalid reference!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExtRef&apos;s doName = %1&apos;s SDO = %2 invalid reference!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FCDA&apos;s doName = %1&apos;s SDO = %2 invalid reference!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExtRef&apos;s daName = %1 invalid reference!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FCDA&apos;s daName = %1 invalid reference!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExtRef&apos;s daName = %1&apos;s DA name = %2 fc = %3 type = %4 invalid reference!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FCDA&apos;s daName = %1&apos;s DA name = %2 fc = %3 type = %4 invalid reference!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExtRef&apos;s daName = %1&apos;s BDA = %2 invalid reference!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FCDA&apos;s daName = %1&apos;s BDA = %2 invalid reference!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DOI name = %1 invalid reference.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DOI name = %1 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 name = %2 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 name = %2 invalid reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[DataTypeTemplates check]Check %1 ......</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[DataTypeTemplates check]%1 id = %2 unused, this %1 will be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ReadOnly open file %1 failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save file %1 open operate failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Schema check]ReadOnly open file %1 failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Schema check]XSD File %1:%2 is not well-formed: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Varnel</name>
    <message>
        <source>Filter ied name or description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter types id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subsequent versions will be open in this function.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait, Semantic checking ......</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]================= SCL Semantic check start =================</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCL Semantic check successfully!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCL Semantic check failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Semantic check]================= SCL Semantic check end ===================</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[DataTypeTemplates check]================= SCL DataTypeTemplates check start =================</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCL DataTypeTemplates check successfully!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCL DataTypeTemplates check failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[DataTypeTemplates check]================= SCL DataTypeTemplates check end ===================</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import ICD file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCD files(*.scd);;CID files(*.cid);;ICD files(*.icd);;XML files(*.xml);;All files(*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCL files(*.scd *.cid *.icd);;SCD files(*.scd);;CID files(*.cid);;ICD files(*.icd);;XML files(*.xml);;All files(*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File %1 no exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open file %1 succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait, SCL file parsing ......</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open file %1 failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New file %1 failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New file %1 succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait, SCL file saving ......</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save file %1 succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Content has changed, whether to need to save ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close file %1 succeed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>recent file action get failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to quit the application ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found drag and drop file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag and drop file number can not be more than 1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please drag and drop the SCL file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VarnelClass</name>
    <message>
        <source>Varnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View(&amp;V)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options(&amp;O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help(&amp;H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mainToolBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCL Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attribute ( yellow is required )</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DataTypeTemplates Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>new file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open(&amp;O)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>save file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit(&amp;Q)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCL Browse(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCL Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Browse(&amp;L)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attribute Browse(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>attribute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DataTypeTemplates Browse(&amp;D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DataTypeTemplates Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instance Browse(&amp;I)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>instance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import ICD(&amp;I)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import ICD file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CheckSchema</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schema</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schema check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CheckSemantic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Semantic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>semantic check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CheckTemplate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>template check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting(&amp;S)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feedback(&amp;E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update(&amp;U)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>about</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>XmlWizard</name>
    <message>
        <source>XmlWizard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import ICD file Wizard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import ICD file, not found SCD DataTypeTemplates.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, insert LNodeType = %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, replace LNodeType = %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import ICD file, replace LNodeType %1 failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, insert DOType = %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, replace DOType = %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import ICD file, replace DOType %1 failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, insert DAType = %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, replace DAType = %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import ICD file, replace DAType %1 failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, insert EnumType = %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, replace EnumType = %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import ICD file, replace EnumType %1 failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, add prefix LNodeType = %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, add IED = %1 - %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify record: Import ICD file, rename IED's references to itself from %1 to %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>XmlWizardCheck</name>
    <message>
        <source>XmlWizardCheck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inspect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To load the file to XML,semantics,schema checking.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>XmlWizardConnectedAPS</name>
    <message>
        <source>XmlWizardConnectedAPS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AccessPoint - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For ICD file access point in the configuration.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips:click on the header selection/all don't choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SubNetwork</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SubNetwork:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IPAddress:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NetMask:  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GateWay:  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cbName</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ldInst</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SubNetwork(A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAC-Address(A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SubNetwork(B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAC-Address(B)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>XmlWizardDataTypeTemplates</name>
    <message>
        <source>XmlWizardDataTypeTemplates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revise - DataTypeTemplates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare in the ICD DataTypeTemplates in the content and SCD, found that do not agree to revise.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips:click on the header selection/all don't choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>id name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ignore icd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>replace scd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>prefix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>prefix name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ignore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found different type.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found the selected prefix.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select operation of the %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter prefix name of the %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The id %1 already exists, Please enter another prefix.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>XmlWizardFinish</name>
    <message>
        <source>XmlWizardFinish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import ICD file process information, please confirm after finish ICD file import work.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add ConnectedAP = %1 - %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename the IED's references to itself from %1 to %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>insert:  %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ignore:  %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>replace: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>prefix:  %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>XmlWizardLoad</name>
    <message>
        <source>XmlWizardLoad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specify will load of ICD,CID,XML documents and information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input IED name :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>example: PM2201</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input IED desc :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>example: 220kV #1 line protective device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load file name :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ICD files(*.icd);;All files(*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IED name can't be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IED name %1 already exist, Please input again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load file %1 failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait, SCL file parsing ......</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>attribute</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclAddress</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclCommunication</name>
    <message>
        <source> Yellow is required </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclDataSet</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclFcda</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclGSE</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclGSEControl</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclHistory</name>
    <message>
        <source> Yellow is required </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclIed</name>
    <message>
        <source> Yellow is required </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclInputs</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclLog</name>
    <message>
        <source>Debug</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Critical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fatal</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclLogControl</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclLogicNode</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclReportControl</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclRptEnabled</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclSMV</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclSMVControl</name>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sclSubNetwork</name>
    <message>
        <source> Yellow is required </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is required key, Value can&apos;t be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Varnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the element, whether to continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
