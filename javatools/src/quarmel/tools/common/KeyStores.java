package quarmel.tools.common;

import java.io.File;
import java.security.KeyStore;
import java.security.PrivateKey;
import java.security.UnrecoverableKeyException;

/** Opening key stores of any type the runtime knows (PKCS12, JKS) and reading their keys. */
public final class KeyStores {
    private KeyStores() {}

    public static KeyStore open(String path, String storePassword) throws Exception {
        File file = new File(path);
        if (!file.isFile()) {
            throw new java.io.FileNotFoundException("the key store file does not exist");
        }
        return KeyStore.getInstance(file, storePassword.toCharArray());
    }

    public static PrivateKey privateKey(KeyStore store, String alias, String keyPassword)
        throws Exception {
        if (!store.isKeyEntry(alias)) {
            throw new UnrecoverableKeyException("the key store holds no key of that alias");
        }
        if (!(store.getKey(alias, keyPassword.toCharArray()) instanceof PrivateKey key)) {
            throw new UnrecoverableKeyException("the entry of that alias holds no private key");
        }
        return key;
    }
}
